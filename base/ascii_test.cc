/*
 * Checks the trimming and lower-casing helpers against fixed texts, including bytes outside ASCII.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

TEST(AsciiTest, TrimsEveryBlankAndNothingElse) {
  const struct {
    std::string in, both, trailing;
  } cases[] = {
      {"", "", ""},
      {" \t\n\r\v\f", "", ""},
      {" \tword \n", "word", " \tword"},
      {"a b", "a b", "a b"},
      // A no-break space (U+00A0) and a NUL are no blanks here.
      {"\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0"},
      {std::string("x\0", 2), std::string("x\0", 2), std::string("x\0", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_EQ(trimAsciiSpace(c.in), c.both);
    EXPECT_EQ(trimTrailingAsciiSpace(c.in), c.trailing);
  }
}

TEST(AsciiTest, LowersCapitalsOnly) {
  // "@" and "[" are the neighbours of "A" and "Z", "`" and "{" those of "a" and "z", so a range
  // test off by one would change them. The UTF-8 capital \xc3\x89 must stay as it is.
  std::string text = "VARCHAR(10) Boolean \xc3\x89t\xc3\xa9 @[`{";
  lowerAscii(text);
  EXPECT_EQ(text, "varchar(10) boolean \xc3\x89t\xc3\xa9 @[`{");
}

}  // namespace
}  // namespace base
