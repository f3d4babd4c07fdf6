#include "base/errno_text.h"

#include <cerrno>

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

}  // namespace

std::string systemErrorText(int err) {
  for (const ErrnoText& t : kTexts)
    if (t.err == err) return t.text;
  // Anything else: the C library's description in the same lower-case style.
  // Unknown numbers come back as "Unknown error N" (or "Unknown error: N").
  std::string text = libraryErrorText(err);
  if (text.empty() || text.starts_with("Unknown error")) return "errno " + std::to_string(err);
  text[0] = toAsciiLower(text[0]);
  return text;
}

}  // namespace base
