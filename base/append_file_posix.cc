/*
 * Maps both calls straight onto POSIX open and close, leaving append positioning to the kernel
 * through O_APPEND.
 */
#include "base/append_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace base {

int openForAppend(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

void closeFile(int fd) { ::close(fd); }

}  // namespace base
