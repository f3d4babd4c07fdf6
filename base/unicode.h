#ifndef BEXIL_BASE_UNICODE_H_
#define BEXIL_BASE_UNICODE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// The little Unicode knowledge that messages and suggestions need, from
// tables generated out of the Unicode Character Database (see
// gen_unicode_tables.py). All of it is constant data: nothing is built at
// start-up.

// One character decoded from the front of a UTF-8 text.
struct DecodedCodePoint {
  char32_t codePoint;  // U+FFFD when !valid
  size_t size;         // bytes consumed: 1 to 4, and 1 for an invalid sequence
  bool valid;          // false for an invalid, overlong, surrogate or truncated sequence
};

// Decodes the character at the front of `s`, which must not be empty.
DecodedCodePoint decodeCodePoint(std::string_view s);

// Whether `b` continues a UTF-8 sequence begun by an earlier byte.
bool isContinuationByte(unsigned char b);

// Appends the UTF-8 encoding of `c` (a valid code point) to `out`.
void appendCodePoint(std::string& out, char32_t c);

// True for letters, marks, numbers, punctuation and symbols (general
// categories L, M, N, P and S) and for the ASCII space; false for every other
// space, control, format, surrogate, private-use or unassigned code point.
bool isPrint(char32_t c);

// The simple lower-case mapping of `c`; `c` itself when it has none.
char32_t toLower(char32_t c);

// `s` with every character lower-cased; bytes that are not valid UTF-8 are
// kept as they are.
std::string toLower(std::string_view s);

}  // namespace base

#endif  // BEXIL_BASE_UNICODE_H_
