#ifndef BEXIL_BASE_ASCII_H_
#define BEXIL_BASE_ASCII_H_

#include <string>
#include <string_view>

namespace base {

// ASCII character classes for texts whose other bytes must pass unchanged:
// keywords, declared column types, the blanks around help texts and
// completion candidates. Nothing here depends on the C library's locale.

// Whether `c` is a blank: space, tab, newline, carriage return, vertical tab
// or form feed.
constexpr bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// `c` lower-cased when it is an ASCII capital; any other byte unchanged.
constexpr char toAsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower-cases the ASCII capitals of `text` in place.
inline void lowerAscii(std::string& text) {
  for (char& c : text) c = toAsciiLower(c);
}

// `text` without the blanks at its end.
constexpr std::string_view trimTrailingAsciiSpace(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

// `text` without the blanks at both ends.
constexpr std::string_view trimAsciiSpace(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  return trimTrailingAsciiSpace(text);
}

}  // namespace base

#endif  // BEXIL_BASE_ASCII_H_
