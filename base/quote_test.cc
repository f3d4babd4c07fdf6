/*
 * Runs tables of inputs through `quote`, `quoteByte` and `quoteWordList` and compares each result
 * with the exact text expected. Most expected values are raw string literals, so a backslash there
 * is one the output itself holds. EXPECT_EQ does not stop the loop, so one failing row still lets
 * the rest of its table run.
 */
#include "base/quote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

// `in` is a std::string so that a row can hold a NUL: std::string("\0", 1) keeps its one byte,
// where the bare literal would convert to an empty string.
struct TextCase {
  std::string in;
  std::string want;
};

TEST(QuoteTest, EscapesWhatIsNotPrintable) {
  // Kept as written: a literal after a hex escape ends it, so the pair stays on one line.
  // clang-format off
  const TextCase cases[] = {
      {"", R"("")"},
      {"abc def", R"("abc def")"},
      {"a\"b", R"("a\"b")"},
      {"a\\b", R"("a\\b")"},
      {"it's", R"("it's")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string("\0", 1), R"("\x00")"},
      {"\x01", R"("\x01")"},
      {"\x1B[1m", R"("\x1b[1m")"},
      {"\x1F", R"("\x1f")"},  // the last control character
      {"\x7F", R"("\x7f")"},
      {"\xFF", R"("\xff")"},
      {"a\xFF" "b", R"("a\xffb")"},
      {"\xC3", R"("\xc3")"},                        // truncated
      {"\xC0\x80", R"("\xc0\x80")"},                // overlong
      {"\xED\xA0\x80", R"("\xed\xa0\x80")"},        // surrogate
      {"\xC2\x85", R"("\u0085")"},
      {"\xC2\xA0", R"("\u00a0")"},
      {"\xE2\x80\xA8", R"("\u2028")"},
      {"\xEE\x80\x80", R"("\ue000")"},
      {"\xEF\xBB\xBF", R"("\ufeff")"},
      {"\xF3\xA0\x80\x81", R"("\U000e0001")"},
      {"\xF4\x8F\xBF\xBF", R"("\U0010ffff")"},
      {"é", R"("é")"},
      {"日本", R"("日本")"},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // emoji
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},          // a real U+FFFD is printable
  };
  // clang-format on
  for (const TextCase& c : cases) EXPECT_EQ(quote(c.in), c.want) << testing::PrintToString(c.in);
}

TEST(QuoteByteTest, ReadsTheByteAsLatin1) {
  const struct {
    unsigned char in;
    std::string want;
  } cases[] = {
      {'t', "'t'"},          {' ', "' '"},        {'\'', R"('\'')"},     {'"', R"('"')"},
      {'\\', R"('\\')"},     {0x00, R"('\x00')"}, {0x0A, R"('\n')"},     {0x09, R"('\t')"},
      {0x1F, R"('\x1f')"},   {0x7F, R"('\x7f')"}, {0x80, R"('\u0080')"}, {0xA0, R"('\u00a0')"},
      {0xAD, R"('\u00ad')"}, {0xC3, "'Ã'"},       {0xFF, "'ÿ'"},
  };
  // As an int the byte shows as a number in the failure message, not as a raw character.
  for (const auto& c : cases) EXPECT_EQ(quoteByte(c.in), c.want) << int{c.in};
}

// Each word is judged alone, so one that needs quote() leaves its neighbours in back-quotes.
TEST(QuoteWordListTest, BackquotesWordsThatAllowIt) {
  const struct {
    std::vector<std::string> in;
    std::string want;
  } cases[] = {
      {{}, "[]"},
      {{"nosuch", "add"}, "[`nosuch` `add`]"},
      {{""}, "[``]"},
      {{"a b", "a\tb", "日本", "\"q\""}, "[`a b` `a\tb` `日本` `\"q\"`]"},
      {{"a`b"}, R"(["a`b"])"},
      {{"\xC2\x85"}, "[`\xC2\x85`]"},  // only C0 controls force quoting
      {{"a\nb"}, R"(["a\nb"])"},
      {{"\x01"}, R"(["\x01"])"},
      {{"\x1F"}, R"(["\x1f"])"},
      {{"x\x7F"}, R"(["x\x7f"])"},
      {{"\xEF\xBB\xBFx"}, R"(["\ufeffx"])"},
      {{"\xFF"}, R"(["\xff"])"},
      {{"ok", "a`b", "fine"}, R"([`ok` "a`b" `fine`])"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(quoteWordList(c.in), c.want) << testing::PrintToString(c.in);
}

}  // namespace
}  // namespace base
