/*
 * Writes whole texts to descriptors, calling writeSome until no byte is left.
 */
#include "base/output.h"

#include <string>

#include <unistd.h>

#include "base/system_write.h"

namespace base {

Status writeAll(int fd, std::string_view text, std::string_view name) {
  // An empty text makes no system call and succeeds.
  while (!text.empty()) {
    std::string reason;
    const size_t n = writeSome(fd, text, &reason);
    // Bytes taken by earlier rounds stay written, so a failure can leave part of the text in the
    // output.
    if (n == 0) return Status::Error("write " + std::string(name) + ": " + reason);
    text.remove_prefix(n);
  }
  return Status::OK();
}

Status writeOut(std::string_view text) { return writeAll(STDOUT_FILENO, text, "/dev/stdout"); }

void writeErr(std::string_view text) { (void)writeAll(STDERR_FILENO, text, "/dev/stderr"); }

}  // namespace base
