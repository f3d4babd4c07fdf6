/*
 * Pins down which texts the integer and boolean parsers accept, the values they give and the exact
 * error text for the rest. Both parsers return a status and write through a pointer, so the cases
 * set the target first to a value that shows whether it was written.
 */
#include "cli/value_syntax.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

// In "0_17" the leading 0 selects base 8 and also counts as a digit, so the underscore may follow
// it: 1 * 8 + 7 = 15. INT64_MIN parses because the magnitude limit is one higher for negative
// numbers.
TEST(ParseIntegerTest, AcceptsEveryBaseSignAndSeparator) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"7", 7},
      {"+5", 5},
      {"-5", -5},
      {"0", 0},
      {"-0", 0},
      {"017", 15},
      {"0o17", 15},
      {"0O17", 15},
      {"0x1F", 31},
      {"0X1f", 31},
      {"0b11", 3},
      {"0B11", 3},
      {"1_000", 1000},
      {"0x_ff", 255},
      {"0_17", 15},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"0x7fffffffffffffff", INT64_MAX},
      {"-0x8000000000000000", INT64_MIN},
  };
  for (const auto& c : cases) {
    // No case expects 42, so a parser that reports success without storing a value fails.
    int64_t value = 42;
    base::Status s = parseInteger(c.text, &value);
    EXPECT_TRUE(s.ok()) << c.text << ": " << s.text();
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// "0x" is too short to count as a prefix, so it is read in base 8 and fails at "x"; "0x_" has the
// prefix but no digit.
TEST(ParseIntegerTest, RejectsMalformedTextWithTheQuotedValue) {
  for (const char* text : {"", "-", "+", " 1", "1 ", "7.0", "0x", "0b", "08", "0b2", "1__0", "_1",
                           "1_", "0x_", "--1", "+-1", "abc", "1e3", "0x1g"}) {
    int64_t value = 42;
    base::Status s = parseInteger(text, &value);
    EXPECT_EQ(s.text(), std::string("integer: parsing \"") + text + "\": invalid syntax");
    EXPECT_EQ(value, 42) << text;
  }
}

// For "9223372036854775808" the last step finds 922337203685477580 above (limit - 8) / 10 =
// 922337203685477579, so the overflow is caught before multiplying.
TEST(ParseIntegerTest, RejectsValuesBeyondSixtyFourBits) {
  for (const char* text : {"9223372036854775808", "-9223372036854775809", "0x8000000000000000",
                           "99999999999999999999999"}) {
    int64_t value = 42;
    EXPECT_EQ(parseInteger(text, &value).text(),
              std::string("integer: parsing \"") + text + "\": value out of range");
  }
}

// Case matters beyond the listed spellings: "tRUE" is refused.
TEST(ParseBooleanTest, KnowsTheTwelveLiteralsAndNothingElse) {
  for (const char* t : {"1", "t", "T", "TRUE", "true", "True"}) {
    bool value = false;
    EXPECT_TRUE(parseBoolean(t, &value).ok());
    EXPECT_TRUE(value) << t;
  }
  for (const char* f : {"0", "f", "F", "FALSE", "false", "False"}) {
    bool value = true;
    EXPECT_TRUE(parseBoolean(f, &value).ok());
    EXPECT_FALSE(value) << f;
  }
  for (const char* bad : {"", "yes", "tRUE", "2", " true"}) {
    bool value = false;
    EXPECT_EQ(parseBoolean(bad, &value).text(),
              std::string("boolean: parsing \"") + bad + "\": invalid syntax");
  }
}

}  // namespace
}  // namespace cli
