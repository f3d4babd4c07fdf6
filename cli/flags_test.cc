/*
 * Drives a FlagSet through whole argument lists and compares what it leaves behind: the bound
 * variables, the positional arguments, the given and double-dash marks, the error text and the
 * usage block. The tables that parse build a fresh AddFlags for each row, because a parse writes
 * into the fixture's own fields and one row's values would otherwise show up in the next. The last
 * test checks a separate step, the classification of single arguments before a parse.
 */
#include "cli/flags.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

// The flags of a command like `add`, with a help flag and an integer flag.
struct AddFlags {
  // The set receives the addresses of these fields and the tests read results from here, so the
  // fields must stay in place while the set parses.
  std::string title, description;
  int64_t id = 0;
  FlagSet set;
  AddFlags() {
    set.addString("title", 't', &title, "", "Title of the todo");
    set.addString("description", 'd', &description, "", "Description of the todo");
    set.addInt("id", 'i', &id, 0, "ID");
    // No variable is passed for help; help() reads the value back through the set.
    set.addOwnBool("help", 'h', "help for add");
  }
  // Dereferences the lookup unchecked, which holds because the constructor registers "help".
  bool help() const { return *set.find("help")->boolValue; }
};

// A separate value is taken whatever it looks like, so "-t" "-d" "Shop" gives the title "-d" and
// leaves "Shop" positional. After a short flag, one "=" is dropped only when something follows it:
// "-d==x" gives "=x", while "-t=" gives "=". "-dt" is the flag d with the value "t". Text starting
// with "test." is ignored in a short group, even behind a boolean letter as in "-htest.x".
TEST(FlagParseTest, ValueFormsAndPositionals) {
  const struct {
    std::vector<std::string> args;
    std::string title, description;
    std::vector<std::string> positional;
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
    AddFlags f;
    // A row that fails to parse ends the whole test, so later rows don't run.
    ASSERT_TRUE(f.set.parse(c.args).ok()) << c.args.front();
    EXPECT_EQ(f.title, c.title);
    EXPECT_EQ(f.description, c.description);
    EXPECT_EQ(f.set.args(), c.positional);
  }
}

// An empty value and one equal to the default still count: after "--title=" and "-i 0" the
// variables hold what they held before, and only the mark tells these flags from absent ones.
TEST(FlagParseTest, GivenMarkIsSetByAnyValue) {
  AddFlags f;
  ASSERT_TRUE(f.set.parse({"--title=", "-i", "0"}).ok());
  EXPECT_TRUE(f.set.find("title")->given);
  EXPECT_TRUE(f.set.find("id")->given);
  EXPECT_FALSE(f.set.find("description")->given);
}

// What counts is the role of "--", not its presence. In "-dt" "--" "--" the t is already the value
// of d, so the first "--" ends the flags and the second is positional.
TEST(FlagParseTest, ReportsWhetherADoubleDashEndedTheFlags) {
  const struct {
    std::vector<std::string> args;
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
  for (const auto& c : cases) {
    AddFlags f;
    ASSERT_TRUE(f.set.parse(c.args).ok()) << testing::PrintToString(c.args);
    EXPECT_EQ(f.set.endedAtDoubleDash(), c.ended) << testing::PrintToString(c.args);
  }
  // Unlike the rows above, this parses twice with one set, so the second parse has to clear the
  // mark that the first one set.
  AddFlags again;
  ASSERT_TRUE(again.set.parse({"--"}).ok());
  ASSERT_TRUE(again.set.parse({"x"}).ok());
  EXPECT_FALSE(again.set.endedAtDoubleDash()) << "kept from the earlier parse";
}

// A boolean never takes the following argument, so the letters after it are read as further flags:
// "-htMilk" sets help and then gives t the value "Milk". An explicit boolean value has to be
// attached with "=".
TEST(FlagParseTest, BooleanGroupsAndExplicitValues) {
  const struct {
    std::vector<std::string> args;
    bool help;
    std::string title;
  } cases[] = {
      {{"-h"}, true, ""},        {{"-hh"}, true, ""},       {{"-ht", "Milk"}, true, "Milk"},
      {{"--help"}, true, ""},    {{"-h=false"}, false, ""}, {{"--help=false"}, false, ""},
      {{"--help=0"}, false, ""}, {{"-h=F"}, false, ""},     {{"-htMilk"}, true, "Milk"},
  };
  for (const auto& c : cases) {
    AddFlags f;
    ASSERT_TRUE(f.set.parse(c.args).ok()) << c.args.front();
    EXPECT_EQ(f.help(), c.help) << c.args.front();
    EXPECT_EQ(f.title, c.title) << c.args.front();
  }
}

// A short flag's error quotes the group from the failing letter on, so "-hx" reports "in -x". In
// "-h=" nothing follows the "=", which is then read as the next letter. Bytes are handled singly:
// of C3 A9 the first is reported, shown as the character U+00C3, whose UTF-8 form is C3 83.
TEST(FlagParseTest, ErrorsNameTheOffendingArgument) {
  const struct {
    std::vector<std::string> args;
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
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    AddFlags f;
    EXPECT_EQ(f.set.parse(c.args).text(), c.error);
  }
}

// A flag without shorthand is indented so that the long names still line up. A backquoted word in
// the usage text replaces the type name after the flag and loses its quotes, and a second line of
// usage starts in the text column.
TEST(FlagUsageTest, AlignsUsageTextsAfterTheWidestName) {
  AddFlags f;
  EXPECT_EQ(f.set.usageBlock(),
            "  -d, --description string   Description of the todo\n"
            "  -h, --help                 help for add\n"
            "  -i, --id int               ID\n"
            "  -t, --title string         Title of the todo\n");
  FlagSet other;
  other.addOwnBool("help", 'h', "help for bash");
  other.addOwnBool("no-descriptions", 0, "disable completion descriptions");
  std::string s;
  // The default "x" is printed after the last usage line; the "" and 0 defaults of AddFlags print
  // nothing.
  other.addString("name", 0, &s, "x", "the `NAME` to use\nsecond line");
  EXPECT_EQ(other.usageBlock(),
            "  -h, --help              help for bash\n"
            "      --name NAME         the NAME to use\n"
            "                          second line (default \"x\")\n"
            "      --no-descriptions   disable completion descriptions\n");
}

// The set knows only help, so "-t" and "--title" are unknown and are presumed to take the next
// argument, while "-h" is a known boolean and stands alone. A flag with its value attached needs
// no second argument either.
TEST(LookupTest, ClassifiesArgumentsBeforeParsing) {
  FlagSet set;
  set.addOwnBool("help", 'h', "help");
  const struct {
    const char* arg;
    ArgRole role;
  } cases[] = {
      {"--", ArgRole::kEnd},          {"add", ArgRole::kWord},
      {"-t", ArgRole::kFlagAndValue}, {"--title", ArgRole::kFlagAndValue},
      {"-h", ArgRole::kSkip},         {"--help", ArgRole::kSkip},
      {"--title=x", ArgRole::kSkip},  {"-tMilk", ArgRole::kSkip},
      {"-", ArgRole::kSkip},          {"", ArgRole::kSkip},
      {"-t=x", ArgRole::kSkip},
  };
  for (const auto& c : cases) EXPECT_EQ(classifyForLookup(set, c.arg), c.role) << c.arg;
}

}  // namespace
}  // namespace cli
