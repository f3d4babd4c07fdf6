/*
 * Has strerror_s fill a local buffer, and gives an empty string when that call fails.
 */
#include "base/errno_text.h"

#include <string.h>

namespace base {

std::string libraryErrorText(int err) {
  char buf[256] = "";
  return strerror_s(buf, sizeof buf, err) == 0 ? buf : "";
}

}  // namespace base
