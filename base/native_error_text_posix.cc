/*
 * Codes here are errno values, so systemErrorText words them, with its "errno N" fallback.
 */
#include "base/native_error_text.h"

#include "base/errno_text.h"

namespace base {

std::string nativeErrorText(int code) { return systemErrorText(code); }

}  // namespace base
