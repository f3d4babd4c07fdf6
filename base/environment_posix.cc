/*
 * Reads the variable with getenv; a null result becomes an empty string, so unset and empty look
 * alike.
 */
#include "base/environment.h"

#include <cstdlib>

namespace base {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

}  // namespace base
