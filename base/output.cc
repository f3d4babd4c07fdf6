#include "base/output.h"

#include <cerrno>
#include <string>

#include <unistd.h>

#include "base/errno_text.h"

namespace base {

Status writeAll(int fd, std::string_view text, std::string_view name) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      return Status::Error("write " + std::string(name) + ": " + systemErrorText(err));
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return Status::OK();
}

Status writeOut(std::string_view text) { return writeAll(STDOUT_FILENO, text, "/dev/stdout"); }

void writeErr(std::string_view text) { (void)writeAll(STDERR_FILENO, text, "/dev/stderr"); }

}  // namespace base
