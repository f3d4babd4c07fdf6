#ifndef BEXIL_BASE_NATIVE_ERROR_TEXT_H_
#define BEXIL_BASE_NATIVE_ERROR_TEXT_H_

#include <string>

namespace base {

// The lower-case reason for a Windows error code (what GetLastError
// returns), in the style of systemErrorText: Windows' own English message
// without its final full stop ("access is denied", "there is not enough
// space on the disk"), fixed here so that it does not depend on the
// system's language. Codes without a text give "windows error N". Pure, so
// it is built and tested on every platform.
std::string windowsErrorText(unsigned long code);

// The reason for an error code as the system's own interface reports it: a
// Windows error code on Windows (SQLite's Windows layer keeps those), an
// errno value elsewhere.
std::string nativeErrorText(int code);

}  // namespace base

#endif  // BEXIL_BASE_NATIVE_ERROR_TEXT_H_
