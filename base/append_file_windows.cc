#include "base/append_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "base/wide_text.h"

namespace base {

int openForAppend(const std::string& path) {
  return _wopen(widen(path).c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

void closeFile(int fd) { _close(fd); }

}  // namespace base
