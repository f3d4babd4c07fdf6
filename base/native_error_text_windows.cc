/*
 * Codes here are Windows' own, so the fixed table words them; a negative one turns into a large
 * unsigned number (-1 into 4294967295).
 */
#include "base/native_error_text.h"

namespace base {

std::string nativeErrorText(int code) { return windowsErrorText(static_cast<unsigned long>(code)); }

}  // namespace base
