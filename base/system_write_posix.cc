/*
 * Makes one POSIX write, repeated only while signals interrupt it.
 */
#include "base/system_write.h"

#include <cerrno>

#include <unistd.h>

#include "base/errno_text.h"

namespace base {

size_t writeSome(int fd, std::string_view text, std::string* reason) {
  for (;;) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    // A short count is success too; the rest remains unsent.
    if (n > 0) return static_cast<size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    *reason = systemErrorText(n < 0 ? errno : EIO);
    return 0;
  }
}

}  // namespace base
