#include "cli/value_syntax.h"

#include <string>

#include "base/ascii.h"
#include "base/quote.h"
#include "base/truth_words.h"

namespace cli {
namespace {

base::Status syntaxError(const char* parser, std::string_view text, const char* reason) {
  return base::Status::Error(std::string(parser) + ": parsing " + base::quote(text) + ": " +
                             reason);
}

// Above the digits of every base, so that a byte that is no digit at all
// fails the same test as a digit too large for the base.
constexpr int kNoDigit = 36;

// Digits are 0-9, then letters of either case for 10 to 35.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = base::toAsciiLower(c);
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return kNoDigit;
}

// The value bits of a signed 64-bit integer.
constexpr unsigned kMagnitudeBits = 63;

}  // namespace

base::Status parseInteger(std::string_view text, int64_t* value) {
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
  const char prefix = s.size() >= 3 && s[0] == '0' ? base::toAsciiLower(s[1]) : 0;
  if (prefix == 'b' || prefix == 'o' || prefix == 'x') {
    base = prefix == 'b' ? 2 : prefix == 'o' ? 8 : 16;
    s.remove_prefix(2);
    afterPrefix = true;
  } else if (s[0] == '0') {
    base = 8;  // the 0 itself is read as a digit below
  }

  // Magnitude limit: 2^63 for negative numbers, 2^63 - 1 otherwise.
  const uint64_t limit = (uint64_t{1} << kMagnitudeBits) - (negative ? 0 : 1);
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
    if (magnitude > (limit - digit) / base)
      outOfRange = true;
    else
      magnitude = magnitude * base + digit;
    lastWasDigit = true;
    afterPrefix = false;
    sawDigit = true;
  }
  if (!sawDigit || !lastWasDigit) return invalid();
  if (outOfRange) return syntaxError("integer", text, "value out of range");
  *value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return base::Status::OK();
}

base::Status parseBoolean(std::string_view text, bool* value) {
  const std::optional<bool> truth = base::truthWord(text);
  if (!truth) return syntaxError("boolean", text, "invalid syntax");
  *value = *truth;
  return base::Status::OK();
}

}  // namespace cli
