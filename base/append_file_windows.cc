#include "base/append_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "base/long_path.h"
#include "base/wide_text.h"

namespace base {

// writeAll hands the bytes to the file's handle with WriteFile, which knows
// nothing of the C runtime's _O_APPEND: a descriptor opened with it would
// write at offset 0, over what the file holds. A handle that may append but
// not write (FILE_APPEND_DATA without FILE_WRITE_DATA) makes the system put
// every write at the end, as O_APPEND does on POSIX systems. Other
// processes may open the file meanwhile, to read, append or delete it. The
// descriptor's own flags tell the C runtime the same, for any write of its.
// A long path goes in its extended form (see long_path.h).
int openForAppend(const std::string& path) {
  const HANDLE file = CreateFileW(widen(longPathName(path)).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_NOINHERIT);
  if (fd < 0) CloseHandle(file);
  return fd;
}

// Closes the handle too.
void closeFile(int fd) { _close(fd); }

}  // namespace base
