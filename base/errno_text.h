#ifndef BEXIL_BASE_ERRNO_TEXT_H_
#define BEXIL_BASE_ERRNO_TEXT_H_

#include <string>

namespace base {

// The lower-case description of an operating-system error number, as it
// appears after "mkdir PATH: " or "unable to open database file: ":
// "permission denied", "not a directory", ... Numbers without a description
// give "errno N".
std::string systemErrorText(int err);

// The C library's own description of the error number `err`, as it words it
// ("No such file or directory", "Unknown error 999"), or "" when it gives
// none. What systemErrorText falls back on.
std::string libraryErrorText(int err);

}  // namespace base

#endif  // BEXIL_BASE_ERRNO_TEXT_H_
