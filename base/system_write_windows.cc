#include "base/system_write.h"

#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <algorithm>

#include "base/native_error_text.h"
#include "base/wide_text.h"

namespace base {
namespace {

// The exit status a POSIX shell shows for a process ended by SIGPIPE.
constexpr int kClosedPipeStatus = 128 + 13;

// WriteFile takes a 32-bit length; a gigabyte at a time stays well inside.
constexpr size_t kMaxChunk = size_t{1} << 30;

// A console shows characters, not bytes: given UTF-16 it shows every one
// whatever its code page, where UTF-8 bytes would come out garbled. Returns
// 0 or the error code of the failure.
DWORD writeConsole(HANDLE console, std::string_view text) {
  const std::wstring wide = widen(text);
  for (size_t at = 0; at < wide.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 16384));
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + at, chunk, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    at += written;
  }
  return 0;
}

}  // namespace

// The handle is written directly, not through the C runtime's descriptor:
// that one would turn each LF into CRLF on a stream in text mode, and
// reports a closed pipe as a mere EINVAL. Pipes and files get the bytes as
// they are; a console gets them as characters.
size_t writeSome(int fd, std::string_view text, std::string* reason) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    const DWORD failed = writeConsole(handle, text);
    if (failed == 0) return text.size();
    *reason = windowsErrorText(failed);
    return 0;
  }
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
