#ifndef BEXIL_BASE_ERRNO_TEXT_H_
#define BEXIL_BASE_ERRNO_TEXT_H_

#include <string>

namespace base {

// The lower-case description of an operating-system error number, as it
// appears after "mkdir PATH: " or "unable to open database file: ":
// "permission denied", "not a directory", ... Numbers without a description
// give "errno N".
std::string systemErrorText(int err);

}  // namespace base

#endif  // BEXIL_BASE_ERRNO_TEXT_H_
