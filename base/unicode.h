#ifndef BEXIL_BASE_UNICODE_H_
#define BEXIL_BASE_UNICODE_H_

#include <cstddef>
#include <string>
#include <string_view>

// The little Unicode knowledge that messages and suggestions need, from
// tables generated out of the Unicode Character Database (see
// gen_unicode_tables.py). All of it is constant data: nothing is built at
// start-up.

// One character decoded from the front of a UTF-8 text.
struct DecodedRune {
  char32_t rune;  // the code point; U+FFFD when !valid
  size_t size;    // bytes consumed: 1 to 4, and 1 for an invalid sequence
  bool valid;     // false for an invalid, overlong, surrogate or truncated sequence
};

// Decodes the character at the front of `s`, which must not be empty.
DecodedRune decodeRune(std::string_view s);

// Appends the UTF-8 encoding of `r` (a valid code point) to `out`.
void appendRune(std::string& out, char32_t r);

// True for letters, marks, numbers, punctuation and symbols (general
// categories L, M, N, P and S) and for the ASCII space; false for every other
// space, control, format, surrogate, private-use or unassigned code point.
bool isPrint(char32_t r);

// The simple lower-case mapping of `r`; `r` itself when it has none.
char32_t toLower(char32_t r);

// `s` with every character lower-cased; bytes that are not valid UTF-8 are
// kept as they are.
std::string toLower(std::string_view s);

#endif  // BEXIL_BASE_UNICODE_H_
