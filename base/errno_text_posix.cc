#include "base/errno_text.h"

#include <string.h>

namespace base {
namespace {

// strerror_r comes in two forms: the POSIX one returns 0 and fills `buf`
// (macOS, the BSDs, musl); the GNU C library's returns the text, which may
// lie outside `buf`. Overloading on the result takes either.
[[maybe_unused]] const char* describedBy(int status, const char* buf) {
  return status == 0 ? buf : "";
}
[[maybe_unused]] const char* describedBy(const char* text, const char*) { return text; }

}  // namespace

std::string libraryErrorText(int err) {
  char buf[256] = "";
  return describedBy(strerror_r(err, buf, sizeof buf), buf);
}

}  // namespace base
