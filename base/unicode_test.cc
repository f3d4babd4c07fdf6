#include "base/unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace base {
namespace {

// "U+00E9" style, for failure messages.
std::string codePoint(char32_t r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(r));
  return buf;
}

struct DecodeCase {
  std::string in;
  char32_t codePoint;
  size_t size;
  bool valid;
};

TEST(DecodeCodePointTest, AcceptsEachLengthUpToItsLimits) {
  const DecodeCase cases[] = {
      {"a", U'a', 1, true},
      {std::string("\0x", 2), 0, 1, true},
      {"\x7F", 0x7F, 1, true},
      {"\xC2\x80", 0x80, 2, true},
      {"\xC3\xA9z", 0xE9, 2, true},
      {"\xDF\xBF", 0x7FF, 2, true},
      {"\xE0\xA0\x80", 0x800, 3, true},
      {"\xED\x9F\xBF", 0xD7FF, 3, true},
      {"\xEE\x80\x80", 0xE000, 3, true},
      {"\xEF\xBF\xBF", 0xFFFF, 3, true},
      {"\xF0\x90\x80\x80", 0x10000, 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
  };
  for (const DecodeCase& c : cases) {
    const DecodedCodePoint d = decodeCodePoint(c.in);
    EXPECT_EQ(d.codePoint, c.codePoint) << c.in;
    EXPECT_EQ(d.size, c.size) << c.in;
    EXPECT_EQ(d.valid, c.valid) << c.in;
  }
}

TEST(DecodeCodePointTest, RejectsMalformedSequencesOneByteAtATime) {
  // Kept as written: a literal after a hex escape ends it, so the pairs stay on one line.
  // clang-format off
  const std::string cases[] = {
      "\x80",              // lone continuation byte
      "\xBF\x80",          // continuation bytes only
      "\xC0\x80",          // overlong NUL
      "\xC1\xBF",          // overlong U+007F
      "\xE0\x80\x80",      // overlong 3-byte
      "\xE0\x9F\xBF",      // overlong U+07FF
      "\xED\xA0\x80",      // surrogate U+D800
      "\xED\xBF\xBF",      // surrogate U+DFFF
      "\xF0\x8F\xBF\xBF",  // overlong U+FFFF
      "\xF4\x90\x80\x80",  // U+110000
      "\xF5\x80\x80\x80",  // lead byte beyond the range
      "\xFF",
      "\xC3",              // truncated at the end
      "\xE2\x82",          // truncated 3-byte
      "\xF0\x9F\x98",      // truncated 4-byte
      "\xC3" "A",          // continuation missing
      "\xE2\x82" "A",      // third byte missing
      "\xF0\x9F\x98" "A",  // fourth byte missing
  };
  // clang-format on
  for (const std::string& c : cases) {
    const DecodedCodePoint d = decodeCodePoint(c);
    EXPECT_FALSE(d.valid) << testing::PrintToString(c);
    EXPECT_EQ(d.size, 1u) << testing::PrintToString(c);
    EXPECT_EQ(d.codePoint, U'\uFFFD') << testing::PrintToString(c);
  }
}

TEST(AppendCodePointTest, EncodingRoundTripsForEveryCodePoint) {
  for (char32_t r = 0; r <= 0x10FFFF; ++r) {
    if (r >= 0xD800 && r <= 0xDFFF) continue;
    std::string s;
    appendCodePoint(s, r);
    const DecodedCodePoint d = decodeCodePoint(s);
    ASSERT_TRUE(d.valid && d.codePoint == r && d.size == s.size()) << codePoint(r);
  }
}

TEST(AppendCodePointTest, WritesReplacementForNonCharacters) {
  for (char32_t r : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string s = "x";
    appendCodePoint(s, r);
    EXPECT_EQ(s, "x\xEF\xBF\xBD") << codePoint(r);
  }
}

TEST(IsPrintTest, FollowsGeneralCategory) {
  // Kept as written: four cases a line, each note at the end of the line it is about.
  // clang-format off
  const struct {
    char32_t r;
    bool print;
  } cases[] = {
      {0x00, false},    {0x1F, false},    {0x20, true},     {0x7E, true},
      {0x7F, false},    {0x85, false},    {0x9F, false},    {0xA0, false},  // no-break space
      {0xA1, true},     {0xAD, false},    {0xE9, true},     {0x0300, true},  // soft hyphen; combining mark
      {0x0378, false},  {0x0488, true},   {0x1680, false},  {0x2028, false},  // unassigned; enclosing mark; spaces
      {0x200B, false},  {0x3000, false},  {0x3400, true},   {0x4DBF, true},  // ideograph range bounds
      {0x4E00, true},   {0x9FFF, true},   {0xAC00, true},   {0xD7A3, true},
      {0xD800, false},  {0xDFFF, false},  {0xE000, false},  {0xF8FF, false},  // surrogates; private use
      {0xFEFF, false},  {0xFFFD, true},   {0xFFFF, false},  {0x10000, true},
      {0x1F600, true},  {0x20000, true},  {0x2A6DF, true},  {0x2A6E0, false},
      {0xE0001, false}, {0xE0100, true},  {0xF0000, false}, {0x10FFFF, false},
      {0x110000, false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(isPrint(c.r), c.print) << codePoint(c.r);
}

TEST(ToLowerTest, MapsCodePointsBySimpleMapping) {
  const struct {
    char32_t in, out;
  } cases[] = {
      {U'A', U'a'},       {U'Z', U'z'},       {U'a', U'a'},       {U'@', U'@'},
      {U'[', U'['},       {0xC0, 0xE0},       {0xD7, 0xD7},       {0xDE, 0xFE},
      {0xDF, 0xDF},       {0x100, 0x101},     {0x101, 0x101},     {0x12E, 0x12F},
      {0x12F, 0x12F},     {0x130, U'i'},      {0x178, 0xFF},      {0x23A, 0x2C65},
      {0x391, 0x3B1},     {0x3A2, 0x3A2},     {0x3A3, 0x3C3},     {0x410, 0x430},
      {0x1E9E, 0xDF},     {0x2126, 0x3C9},    {0x212A, U'k'},     {0x10400, 0x10428},
      {0x1E900, 0x1E922}, {0x1E921, 0x1E943}, {0x1E922, 0x1E922}, {0x10FFFF, 0x10FFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(toLower(c.in), c.out) << codePoint(c.in);
}

TEST(ToLowerTest, LowersTextAndKeepsInvalidBytes) {
  // Kept as written: a literal after a hex escape ends it, so the pairs stay on one line.
  // clang-format off
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"HeLLo, World!", "hello, world!"},
      {"ÀÉÎ Straße", "àéî straße"},
      {"ΣΟΦΊΑ", "σοφία"},
      {"ȺX", "ⱥx"},  // the lower-case form takes a byte more
      {"A\xFF" "B", "a\xFF" "b"},
      {"A\xC3", "a\xC3"},
      {"\xED\xA0\x80" "Q", "\xED\xA0\x80" "q"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(toLower(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace base
