/*
 * Looks up one environment variable and copies its value into a string, turning the null of an
 * unset name into "".
 */
#include "base/environment.h"

#include <cstdlib>

#ifdef _WIN32
#include "base/wide_text.h"
#endif

namespace base {

std::string environmentValue(const char* name) {
#ifdef _WIN32
  const wchar_t* value = _wgetenv(widen(name).c_str());
  return value == nullptr ? "" : narrow(value);
#else
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
#endif
}

}  // namespace base
