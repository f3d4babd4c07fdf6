/*
 * Opens and closes raw file descriptors for appending, with the wide C runtime calls on Windows
 * and the POSIX calls elsewhere.
 */
#include "base/append_file.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>

#include "base/wide_text.h"
#else
#include <unistd.h>
#endif

namespace base {

int openForAppend(const std::string& path) {
#ifdef _WIN32
  // _O_BINARY keeps the runtime from writing each "\n" as "\r\n".
  return _wopen(widen(path).c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
#else
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
#endif
}

void closeFile(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  ::close(fd);
#endif
}

}  // namespace base
