#include "base/output.h"

#include <cerrno>
#include <string>

#include <unistd.h>

#include "base/errno_text.h"

namespace {

// Writes all bytes to `fd`; returns 0 or the errno of the failed write.
int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

Status writeOut(std::string_view text) {
  if (int err = writeAll(STDOUT_FILENO, text); err != 0)
    return Status::Error("write /dev/stdout: " + systemErrorText(err));
  return Status::OK();
}

void writeErr(std::string_view text) { writeAll(STDERR_FILENO, text); }
