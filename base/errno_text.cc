#include "base/errno_text.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/ascii.h"

namespace base {
namespace {

// The wording users see for the common errors, fixed here so that it does not
// depend on the C library's translations or capitalisation.
struct ErrnoText {
  int err;
  const char* text;
};

constexpr ErrnoText kTexts[] = {
    {EPERM, "operation not permitted"},
    {ENOENT, "no such file or directory"},
    {EIO, "input/output error"},
    {EBADF, "bad file descriptor"},
    {ENOMEM, "cannot allocate memory"},
    {EACCES, "permission denied"},
    {EBUSY, "resource busy"},
    {EEXIST, "file exists"},
    {ENOTDIR, "not a directory"},
    {EISDIR, "is a directory"},
    {EINVAL, "invalid argument"},
    {ENFILE, "too many open files in system"},
    {EMFILE, "too many open files"},
    {EFBIG, "file too large"},
    {ENOSPC, "no space left on device"},
    {EROFS, "read-only file system"},
    {EAGAIN, "resource temporarily unavailable"},
    {ELOOP, "too many levels of symbolic links"},
    {ENAMETOOLONG, "file name too long"},
    {ENOLCK, "no locks available"},
    {ENOSYS, "function not implemented"},
    {ENOTSUP, "operation not supported"},
// Windows' C runtime has no such numbers.
#ifdef EDQUOT
    {EDQUOT, "disc quota exceeded"},
#endif
#ifdef ESTALE
    {ESTALE, "stale NFS file handle"},
#endif
};

// strerror_r comes in two forms: the POSIX one returns 0 and fills `buf`
// (macOS, the BSDs, musl, and Windows' strerror_s); the GNU C library's returns the text, which may
// lie outside `buf`. Overloading on the result takes either.
[[maybe_unused]] const char* describedBy(int status, const char* buf) {
  return status == 0 ? buf : "";
}
[[maybe_unused]] const char* describedBy(const char* text, const char*) { return text; }

}  // namespace

std::string systemErrorText(int err) {
  for (const ErrnoText& t : kTexts)
    if (t.err == err) return t.text;
  // Anything else: the C library's description in the same lower-case style.
  // Unknown numbers come back as "Unknown error N" (or "Unknown error: N").
  char buf[256] = "";
#ifdef _WIN32
  std::string_view desc = describedBy(strerror_s(buf, sizeof buf, err), buf);
#else
  std::string_view desc = describedBy(strerror_r(err, buf, sizeof buf), buf);
#endif
  if (desc.empty() || desc.starts_with("Unknown error")) return "errno " + std::to_string(err);
  std::string text(desc);
  text[0] = toAsciiLower(text[0]);
  return text;
}

}  // namespace base
