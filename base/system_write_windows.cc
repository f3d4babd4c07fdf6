#include "base/system_write.h"

#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include "base/native_error_text.h"

namespace base {
namespace {

// The exit status a POSIX shell shows for a process ended by SIGPIPE.
constexpr int kClosedPipeStatus = 128 + 13;

// WriteFile takes a 32-bit length; a gigabyte at a time stays well inside.
constexpr size_t kMaxChunk = size_t{1} << 30;

}  // namespace

// The handle is written directly, not through the C runtime's descriptor:
// that one would turn each LF into CRLF on a stream in text mode, and
// reports a closed pipe as a mere EINVAL.
size_t writeSome(int fd, std::string_view text, std::string* reason) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  const DWORD size = static_cast<DWORD>(text.size() < kMaxChunk ? text.size() : kMaxChunk);
  DWORD written = 0;
  DWORD error = ERROR_WRITE_FAULT;  // for a write that took nothing
  if (!WriteFile(handle, text.data(), size, &written, nullptr)) {
    error = GetLastError();
  } else if (written > 0) {
    return written;
  }
  // The reader has gone: the pipe is being closed (what Windows says), or
  // is not connected any more (what wine says).
  if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED)
    _exit(kClosedPipeStatus);
  *reason = windowsErrorText(error);
  return 0;
}

}  // namespace base
