/*
 * Widens the name for the wide lookup and narrows the value found; unset and empty look alike.
 */
#include "base/environment.h"

#include <cstdlib>

#include "base/wide_text.h"

namespace base {

std::string environmentValue(const char* name) {
  const wchar_t* value = _wgetenv(widen(name).c_str());
  return value == nullptr ? "" : narrow(value);
}

}  // namespace base
