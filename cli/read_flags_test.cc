#include "cli/read_flags.h"

#include <gtest/gtest.h>

#include "cli/parsed_line.h"

namespace cli {
namespace {

// A command like `add`, with an integer flag besides; the help flag comes
// from the layer.
constexpr Flag kFlags[] = {
    {.name = "title", .shorthand = 't', .usage = "Title of the todo"},
    {.name = "description", .shorthand = 'd', .usage = "Description of the todo"},
    {.name = "id", .shorthand = 'i', .usage = "ID", .kind = FlagKind::kInt},
};
constexpr Command kAdd{.use = "add", .flags = kFlags};
constexpr TextFlag kTitle{kFlags, "title"};
constexpr TextFlag kDescription{kFlags, "description"};
constexpr NumberFlag kId{kFlags, "id"};

// The reading of `args` as a line of kAdd.
struct Read {
  // Copies the views, not the characters. The tests pass string literals, so a Read stays usable
  // after the argument vector is gone.
  std::vector<std::string_view> words;
  ParsedLine line;
  explicit Read(const std::vector<std::string_view>& args, FlagReading how = FlagReading::kParse)
      : words(args) {
    // The same `words` goes to both sides, because the readout gives positionals as indexes into
    // the list it read.
    line =
        parsedLine({.path = {&kAdd}, .calledAs = {}, .args = words}, readFlags(kAdd, words, how));
  }
};

TEST(ReadFlagsTest, ValueFormsAndPositionals) {
  const struct {
    std::vector<std::string_view> args;
    std::string_view title, description;
    std::vector<std::string_view> positional;
  } cases[] = {
      {{"--title", "Milk", "--description", "Shop"}, "Milk", "Shop", {}},
      {{"--title=Milk", "-d", "Shop"}, "Milk", "Shop", {}},
      {{"-tMilk", "-d=Shop"}, "Milk", "Shop", {}},
      {{"-t", "Milk", "-t", "Bread", "-d", "Shop"}, "Bread", "Shop", {}},
      {{"Shop", "-t", "Milk", "extra", "-d", "x"}, "Milk", "x", {"Shop", "extra"}},
      {{"-t", "-d", "Shop"}, "-d", "", {"Shop"}},
      {{"--title", "--", "-d", ""}, "--", "", {}},
      {{"-t=", "-d==x"}, "=", "=x", {}},
      {{"--title=a=b", "-dt"}, "a=b", "t", {}},
      {{"-t", "Milk", "--", "-x", "--title=y"}, "Milk", "", {"-x", "--title=y"}},
      {{"", "-", "x"}, "", "", {"", "-", "x"}},
      {{"-test.v", "-htest.x", "-t", "a"}, "a", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Read r(c.args);
    ASSERT_TRUE(r.line.error.ok()) << r.line.error.text();
    EXPECT_EQ(r.line.value(kTitle), c.title);
    EXPECT_EQ(r.line.value(kDescription), c.description);
    EXPECT_EQ(r.line.positionals, c.positional);
  }
}

TEST(ReadFlagsTest, GivenMarksAndConvertedValues) {
  const Read r({"--title=", "-i", "0x1F", "-h=false"});
  EXPECT_TRUE(r.line.isGiven(kTitle.flag()));
  EXPECT_TRUE(r.line.isGiven(kId.flag()));
  EXPECT_TRUE(r.line.helpGiven());
  EXPECT_FALSE(r.line.isGiven(kDescription.flag()));
  EXPECT_EQ(r.line.value(kId), 31);
  EXPECT_FALSE(r.line.helpAsked());
}

// The reader sets the mark only for a "--" that its cursor stops at; one consumed as a value has
// already been stepped over. In "-dt" "--" "--" the value of d is "t", so the first "--" sets the
// mark.
TEST(ReadFlagsTest, ReportsWhetherADoubleDashEndedTheFlags) {
  const struct {
    std::vector<std::string_view> args;
    bool ended;
  } cases[] = {
      {{"--"}, true},
      {{"-t", "Milk", "--", "-x"}, true},
      {{"-dt", "--", "--"}, true},
      {{"--title", "--"}, false},  // the value of --title
      {{"-t", "--"}, false},
      {{"--title=--", "x"}, false},
      {{"a", "-d", "x"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Read(c.args).line.endedAtDoubleDash, c.ended) << testing::PrintToString(c.args);
}

TEST(ReadFlagsTest, BooleanGroupsAndExplicitValues) {
  const struct {
    std::vector<std::string_view> args;
    bool help;
    std::string_view title;
  } cases[] = {
      {{"-h"}, true, ""},        {{"-hh"}, true, ""},       {{"-ht", "Milk"}, true, "Milk"},
      {{"--help"}, true, ""},    {{"-h=false"}, false, ""}, {{"--help=false"}, false, ""},
      {{"--help=0"}, false, ""}, {{"-h=F"}, false, ""},     {{"-htMilk"}, true, "Milk"},
  };
  for (const auto& c : cases) {
    const Read r(c.args);
    ASSERT_TRUE(r.line.error.ok()) << c.args.front();
    EXPECT_EQ(r.line.helpAsked(), c.help) << c.args.front();
    EXPECT_EQ(r.line.value(kTitle), c.title) << c.args.front();
  }
}

// The group "h=" is too short for an attached value, so help is stored as true and "=" is then
// looked up as a letter. "---title" is rejected before its name is looked up. For the bytes C3 A9
// the quoted part shows the first byte as U+00C3, encoded C3 83, while the group after "in -" is
// repeated unchanged.
TEST(ReadFlagsTest, ErrorsNameTheOffendingArgument) {
  const struct {
    std::vector<std::string_view> args;
    const char* error;
  } cases[] = {
      {{"--tite=x"}, "unknown flag: --tite"},
      {{"--Title", "x"}, "unknown flag: --Title"},
      {{"--tit", "x"}, "unknown flag: --tit"},
      {{"-hx"}, "unknown shorthand flag: 'x' in -x"},
      {{"-h="}, "unknown shorthand flag: '=' in -="},
      {{"-\xc3\xa9"}, "unknown shorthand flag: '\xc3\x83' in -\xc3\xa9"},
      {{"-t"}, "flag needs an argument: 't' in -t"},
      {{"-ht"}, "flag needs an argument: 't' in -t"},
      {{"--title"}, "flag needs an argument: --title"},
      {{"---title", "x"}, "bad flag syntax: ---title"},
      {{"--=x"}, "bad flag syntax: --=x"},
      {{"-i", "abc"},
       "invalid argument \"abc\" for \"-i, --id\" flag: integer: parsing \"abc\": invalid syntax"},
      {{"--help=maybe"},
       "invalid argument \"maybe\" for \"-h, --help\" flag: boolean: parsing \"maybe\": invalid "
       "syntax"},
      // The first error wins; later arguments are not looked at.
      {{"-h", "--bogus", "--worse"}, "unknown flag: --bogus"},
  };
  // A failed reading still makes a line. Its error is the first one because the argument loop and
  // the group loop both stop once an error is set.
  for (const auto& c : cases)
    EXPECT_EQ(Read(c.args).line.error.text(), c.error) << testing::PrintToString(c.args);
}

// Command lookup reads the same list without the help flag: an unknown flag
// written alone takes the next argument, and only words are positional.
TEST(ReadFlagsTest, LookupFindsTheWordsBeforeAnyHelpFlag) {
  // "-h" is unknown here and swallows "add", which leaves "list". The cluster "-ht" stands alone,
  // so the "add" after it survives. A final "-i" moves the cursor past the end, which ends the
  // loop without an error, and nothing after "--" is collected.
  const struct {
    std::vector<std::string_view> args;
    std::vector<std::string_view> words;
  } cases[] = {
      {{"add", "-t", "list", "x"}, {"add", "x"}},
      {{"-h", "add", "list"}, {"list"}},
      {{"--help", "add"}, {}},
      {{"--bogus", "add", "list"}, {"list"}},
      {{"---x", "add", "list"}, {"list"}},
      {{"--title=x", "-tMilk", "-t=x", "-ht", "add"}, {"add"}},
      {{"", "-", "add", "--", "list"}, {"add"}},
      {{"-i"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Read r(c.args, FlagReading::kLookup);
    EXPECT_TRUE(r.line.error.ok());
    // Lookup passes over flags without recording them, even those that kAdd has.
    EXPECT_TRUE(r.line.given.empty());
    EXPECT_EQ(r.line.positionals, c.words);
  }
}

}  // namespace
}  // namespace cli
