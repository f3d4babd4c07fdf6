#ifndef BEXIL_BASE_ENVIRONMENT_H_
#define BEXIL_BASE_ENVIRONMENT_H_

#include <string>

namespace base {

// The value of the environment variable `name` in UTF-8, or "" when it is
// unset. (On Windows the wide environment is read, so that a value outside
// the legacy code page arrives whole.)
std::string environmentValue(const char* name);

}  // namespace base

#endif  // BEXIL_BASE_ENVIRONMENT_H_
