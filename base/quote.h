#ifndef BEXIL_BASE_QUOTE_H_
#define BEXIL_BASE_QUOTE_H_

#include <string>
#include <string_view>
#include <vector>

namespace base {

// The quoted forms that messages use to show user input unambiguously.

// `s` between double quotes. A double quote and a backslash get a backslash
// in front; BEL, BS, FF, LF, CR, TAB and VT print as \a \b \f \n \r \t \v;
// other bytes below 0x20, 0x7F and bytes that are not valid UTF-8 print as
// \xhh; other non-printable characters as \uhhhh, or \Uhhhhhhhh above
// U+FFFF; printable characters (see isPrint) unchanged. Hex digits are lower
// case.
std::string quote(std::string_view s);

// The single byte `b` read as a character code (0x80 and above standing for
// the Latin-1 character of that value) between single quotes, escaped as by
// quote(), except that a single quote takes the backslash instead of the
// double quote.
std::string quoteByte(unsigned char b);

// The words as "[", each word, separated by single spaces, "]". A word is put
// between back-quotes, unless it contains a back-quote, a control character
// other than TAB, DEL, U+FEFF or invalid UTF-8; such a word is quote()d.
std::string quoteWordList(const std::vector<std::string>& words);

}  // namespace base

#endif  // BEXIL_BASE_QUOTE_H_
