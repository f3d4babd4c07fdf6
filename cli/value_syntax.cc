#include "cli/value_syntax.h"

#include <string>

#include "base/quote.h"

namespace cli {
namespace {

Status syntaxError(const char* parser, std::string_view text, const char* reason) {
  return Status::Error(std::string(parser) + ": parsing " + quote(text) + ": " + reason);
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

Status parseInteger(std::string_view text, int64_t* value) {
  auto invalid = [&] { return syntaxError("integer", text, "invalid syntax"); };
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return invalid();

  unsigned base = 10;
  // Whether the text so far ends in a digit or a base prefix, the two places
  // after which an underscore may stand.
  bool afterPrefix = false;
  if (s[0] == '0' && s.size() >= 3 &&
      (s[1] == 'b' || s[1] == 'B' || s[1] == 'o' || s[1] == 'O' || s[1] == 'x' || s[1] == 'X')) {
    base = (s[1] == 'b' || s[1] == 'B') ? 2 : (s[1] == 'o' || s[1] == 'O') ? 8 : 16;
    s.remove_prefix(2);
    afterPrefix = true;
  } else if (s[0] == '0') {
    base = 8;  // the 0 itself is read as a digit below
  }

  // Magnitude limit: 2^63 for negative numbers, 2^63 - 1 otherwise.
  const uint64_t limit = negative ? (uint64_t{1} << 63) : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  bool outOfRange = false;
  bool lastWasDigit = false;
  bool sawDigit = false;
  for (char c : s) {
    if (c == '_') {
      if (!lastWasDigit && !afterPrefix) return invalid();
      lastWasDigit = false;
      afterPrefix = false;
      continue;
    }
    const int d = digitValue(c);
    if (d >= static_cast<int>(base)) return invalid();
    const auto digit = static_cast<uint64_t>(d);
    if (magnitude > (limit - digit) / base) outOfRange = true;
    else magnitude = magnitude * base + digit;
    lastWasDigit = true;
    afterPrefix = false;
    sawDigit = true;
  }
  if (!sawDigit || !lastWasDigit) return invalid();
  if (outOfRange) return syntaxError("integer", text, "value out of range");
  *value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return Status::OK();
}

bool booleanLiteral(std::string_view text, bool* value) {
  for (std::string_view t : {"1", "t", "T", "TRUE", "true", "True"})
    if (text == t) return *value = true, true;
  for (std::string_view f : {"0", "f", "F", "FALSE", "false", "False"})
    if (text == f) return *value = false, true;
  return false;
}

Status parseBoolean(std::string_view text, bool* value) {
  if (booleanLiteral(text, value)) return Status::OK();
  return syntaxError("boolean", text, "invalid syntax");
}

}  // namespace cli
