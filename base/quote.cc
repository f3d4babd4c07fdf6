#include "base/quote.h"

#include "base/unicode.h"

namespace base {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Appends a backslash, `letter` and the low `digits` hex digits of `v`.
void appendHexEscape(std::string& out, char letter, char32_t v, int digits) {
  out += '\\';
  out += letter;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(v >> shift) & 0xF];
}

// Appends the character `c` as it shows between `delim` quotes.
void appendQuotedCodePoint(std::string& out, char32_t c, char delim) {
  if (c == static_cast<char32_t>(delim) || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
    return;
  }
  if (isPrint(c)) {
    appendCodePoint(out, c);
    return;
  }
  switch (c) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\v':
      out += "\\v";
      return;
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F)
    appendHexEscape(out, 'x', c, 2);
  else if (c <= 0xFFFF)
    appendHexEscape(out, 'u', c, 4);
  else
    appendHexEscape(out, 'U', c, 8);
}

// Whether `word` can be shown between back-quotes as it is: no back-quote
// (which would end it early), no character that would disturb the terminal or
// hide itself, and valid UTF-8.
bool canBackquote(std::string_view word) {
  size_t i = 0;
  while (i < word.size()) {
    const DecodedCodePoint d = decodeCodePoint(word.substr(i));
    if (!d.valid) return false;
    const char32_t c = d.codePoint;
    if (c == '`' || c == 0x7F || c == U'\uFEFF' || (c < 0x20 && c != '\t')) return false;
    i += d.size;
  }
  return true;
}

}  // namespace

std::string quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // Printable ASCII other than the two escaped bytes is most of any text.
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const DecodedCodePoint d = decodeCodePoint(s.substr(i));
    if (d.valid)
      appendQuotedCodePoint(out, d.codePoint, '"');
    else
      appendHexEscape(out, 'x', b, 2);
    i += d.size;
  }
  out += '"';
  return out;
}

std::string quoteByte(unsigned char b) {
  std::string out = "'";
  appendQuotedCodePoint(out, b, '\'');
  out += '\'';
  return out;
}

std::string quoteWordList(const std::vector<std::string>& words) {
  std::string out = "[";
  for (size_t k = 0; k < words.size(); ++k) {
    if (k > 0) out += ' ';
    if (canBackquote(words[k])) {
      out += '`';
      out += words[k];
      out += '`';
    } else {
      out += quote(words[k]);
    }
  }
  out += ']';
  return out;
}

}  // namespace base
