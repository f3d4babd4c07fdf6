#ifndef BEXIL_BASE_WIDE_TEXT_H_
#define BEXIL_BASE_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace base {

// Windows speaks UTF-16 in its wide calls and a legacy code page in its
// narrow ones; bexil keeps every text in UTF-8 and converts at the calls.
// Windows only.

// `text` (UTF-8) as UTF-16; invalid bytes become U+FFFD.
std::wstring widen(std::string_view text);

// `text` (UTF-16) as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view text);

}  // namespace base

#endif  // BEXIL_BASE_WIDE_TEXT_H_
