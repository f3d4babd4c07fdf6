// Accepted flag forms, checked by their effect: what `add` stored shows in the
// listing, and the id that `complete` or `remove` parsed shows in its
// not-found line.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/cli_case.h"
#include "tests/support/expected_texts.h"
#include "tests/support/listing.h"
#include "tests/support/run.h"

namespace tests {
namespace {

// An `add` command line and the to-do it must store.
struct AddRow {
  // Becomes the last part of the test's name, so it must be unique within the table and hold only
  // letters, digits and underscores.
  std::string name;
  std::vector<std::string> args;
  std::string title;
  std::string description;
};

// googletest finds this by argument-dependent lookup when it shows a row; without it the row would
// appear as raw bytes. The CliCase argument selects that type's own overload, so the call does not
// recurse.
void PrintTo(const AddRow& row, std::ostream* os) {
  PrintTo(CliCase{row.name, row.args, "", "", 0}, os);
}

// A short flag's value may be the next argument, be joined to the letter, or follow one "=".
// "-t==x" drops the first "=" and stores "=x", while "-t=" has nothing after the sign and stores
// "=" itself. "-dt" is the description "t", not two flags. In {"-t", "x", "add"} the "x" goes to
// the title, so "add" is still found as the command word.
const std::vector<AddRow> kAddRows = {
    {"LongFlagsWithSeparateValues",
     {"add", "--title", "Milk", "--description", "Shop"},
     "Milk",
     "Shop"},
    {"LongAttachedAndShortSeparate", {"add", "--title=Milk", "-d", "Shop"}, "Milk", "Shop"},
    {"ShortJoinedAndShortAttached", {"add", "-tMilk", "-d=Shop"}, "Milk", "Shop"},
    {"LastOccurrenceWins", {"add", "-t", "Milk", "-t", "Bread", "-d", "Shop"}, "Bread", "Shop"},
    {"LastOccurrenceWinsAcrossForms", {"add", "--title", "A", "-tB", "-d", "x"}, "B", "x"},
    {"PositionalWordsAnywhere", {"add", "Shop", "-t", "Milk", "extra", "-d", "x"}, "Milk", "x"},
    {"EmptyDescription", {"add", "-t", "Milk", "-d", ""}, "Milk", ""},
    {"EmptyAttachedTitle", {"add", "--title=", "-d", "x"}, "", "x"},
    {"DoubleDashEndsFlags", {"add", "-t", "Milk", "-d", "Shop", "--", "-x"}, "Milk", "Shop"},
    {"ValueMayStartWithDash", {"add", "-t", "-x", "-d", "y"}, "-x", "y"},
    {"ValueMayBeDoubleDash", {"add", "--title", "--", "-d", "y"}, "--", "y"},
    {"ShortEqualsAloneIsTheValue", {"add", "-t=", "-d", "y"}, "=", "y"},
    {"ShortValueAfterEqualsKeepsEquals", {"add", "-t==x", "-d", "y"}, "=x", "y"},
    {"LongValueKeepsLaterEquals", {"add", "--title=a=b", "-d", "y"}, "a=b", "y"},
    {"JoinedValueMayBeALetter", {"add", "-dt", "-t", "x"}, "x", "t"},
    {"FlagsBeforeCommandWord", {"-t", "Milk", "add", "-d", "Shop"}, "Milk", "Shop"},
    {"ValueBeforeCommandWordIsSkipped", {"-t", "x", "add", "-d", "y"}, "x", "y"},
    {"ValueEqualToCommandNameIsNoCommand", {"add", "-t", "list", "-d", "x"}, "list", "x"},
    {"TestPrefixArgumentIsIgnored", {"add", "-test.v", "-t", "a", "-d", "b"}, "a", "b"},
    {"TestPrefixBeforeCommandWord", {"-test.v", "add", "-t", "a", "-d", "b"}, "a", "b"},
    {"ExtraWordsAfterFlags", {"add", "-t", "a", "-d", "b", "extra", "words"}, "a", "b"},
    {"HelpExplicitlyFalse", {"add", "--help=false", "-t", "a", "-d", "b"}, "a", "b"},
    {"ShortHelpExplicitlyFalse", {"add", "-h=false", "-t", "a", "-d", "b"}, "a", "b"},
};

// Needs no setup of its own; it ties the suite to AddRow, because these rows check a stored to-do
// and not just the output of one command.
class AcceptedAddFlags : public testing::TestWithParam<AddRow> {};

TEST_P(AcceptedAddFlags, StoreTheExpectedTodo) {
  const AddRow& row = GetParam();
  // A new home for each row keeps one row's to-do out of another's listing and makes the stored id
  // 1, which the expected listing relies on. Both runs must use it, or the list would not see what
  // the add stored.
  TempDir home;
  const RunResult added = runBexilIn(home.path(), row.args);
  // EXPECT, not ASSERT: after a failed add the list still runs, so the report shows what was
  // stored as well as what was printed.
  EXPECT_EQ(added.out, "Todo added successfully!\n");
  EXPECT_EQ(added.err, "");
  EXPECT_EQ(added.status, 0);
  const RunResult listed = runBexilIn(home.path(), {"list"});
  // The whole listing is compared, so a second to-do or a stray word in a field fails as well. For
  // LastOccurrenceWins it must show to-do 1 with "Bread" and "Shop", and no trace of "Milk".
  EXPECT_EQ(listed.out, expected::listing({{1, row.title, row.description}}, {}));
  EXPECT_EQ(listed.err, "");
  EXPECT_EQ(listed.status, 0);
}

std::string addRowName(const testing::TestParamInfo<AddRow>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Cli, AcceptedAddFlags, testing::ValuesIn(kAddRows), addRowName);

// On an empty table every id is not found, and the line names the parsed id.
CliCase parsedId(const char* name, std::vector<std::string> args, const std::string& id) {
  // The id is passed as text, so the 64-bit extremes are compared digit for digit without a
  // conversion in the test. An id that matches nothing is an ordinary result: the line goes to
  // standard output and the status is 0.
  return {name, std::move(args), "No todo found with ID " + id + "\n", "", 0};
}

// The expected id is in decimal whatever base was typed: "017" and "0_17" are 8 + 7 = 15, and
// "0xaA" is 160 + 10 = 170. The extremes are those of a signed 64-bit integer.
// "-0x8000000000000000" has a magnitude one above the largest positive value, so a parser that
// stored the magnitude as signed before applying the minus would reject or overflow it.
const std::vector<CliCase> kIdRows = {
    parsedId("LongSeparate", {"complete", "--id", "7"}, "7"),
    parsedId("ShortSeparate", {"complete", "-i", "7"}, "7"),
    parsedId("ShortJoined", {"complete", "-i7"}, "7"),
    parsedId("ShortAttached", {"complete", "-i=7"}, "7"),
    parsedId("LongAttached", {"complete", "--id=7"}, "7"),
    parsedId("Hexadecimal", {"complete", "-i", "0x1F"}, "31"),
    parsedId("HexadecimalUpperPrefix", {"complete", "-i", "0X1f"}, "31"),
    parsedId("OctalPrefix", {"complete", "-i", "0o17"}, "15"),
    parsedId("OctalUpperPrefix", {"complete", "-i", "0O17"}, "15"),
    parsedId("LeadingZeroIsOctal", {"complete", "-i", "017"}, "15"),
    parsedId("Binary", {"complete", "-i", "0b11"}, "3"),
    parsedId("BinaryUpperPrefix", {"complete", "-i", "0B11"}, "3"),
    // One digit after each prefix is enough.
    parsedId("ShortestHexadecimal", {"complete", "-i", "0x1"}, "1"),
    parsedId("HexadecimalFirstLetterInBothCases", {"complete", "-i", "0xaA"}, "170"),
    parsedId("ShortestBinary", {"complete", "-i", "0b1"}, "1"),
    parsedId("ShortestOctal", {"complete", "-i", "0o7"}, "7"),
    parsedId("Negative", {"complete", "-i", "-5"}, "-5"),
    parsedId("ExplicitPlus", {"complete", "-i", "+5"}, "5"),
    parsedId("UnderscoresBetweenDigits", {"complete", "-i", "1_000"}, "1000"),
    parsedId("UnderscoreAfterHexPrefix", {"complete", "-i", "0x_ff"}, "255"),
    parsedId("UnderscoreAfterOctalZero", {"complete", "-i", "0_17"}, "15"),
    parsedId("NegativeHexadecimal", {"complete", "-i", "-0x10"}, "-16"),
    parsedId("Zero", {"complete", "--id", "0"}, "0"),
    parsedId("DoubleZero", {"complete", "-i", "00"}, "0"),
    parsedId("Maximum", {"complete", "-i", "9223372036854775807"}, "9223372036854775807"),
    parsedId("Minimum", {"complete", "-i", "-9223372036854775808"}, "-9223372036854775808"),
    parsedId("HexMaximum", {"complete", "-i", "0x7FFFFFFFFFFFFFFF"}, "9223372036854775807"),
    parsedId("HexMinimum", {"complete", "-i", "-0x8000000000000000"}, "-9223372036854775808"),
    parsedId("LastIdWins", {"complete", "-i", "1", "--id=2"}, "2"),
    parsedId("RemoveParsesTheSame", {"remove", "-i", "0x1F"}, "31"),
    parsedId("RemoveMinimum", {"remove", "--id=-9223372036854775808"}, "-9223372036854775808"),
};

class AcceptedIds : public testing::TestWithParam<CliCase> {};

// One run per row is enough here: the printed line carries the parsed value, so a match shows both
// that the form was accepted and that it was read correctly.
TEST_P(AcceptedIds, ReachTheHandlerWithTheParsedValue) {
  expectRow(GetParam(), /*withoutDatabase=*/false);
}

INSTANTIATE_TEST_SUITE_P(Cli, AcceptedIds, testing::ValuesIn(kIdRows), caseName);

// Command lines that must run `list` as if only "list" had been typed.
CliCase lists(const char* name, std::vector<std::string> args) {
  // The expected text is the empty listing, so a run that printed help or a flag error instead
  // would fail the row.
  return {name, std::move(args), expected::kEmptyList, "", 0};
}

// Help given an explicit false value must not print help, in each spelling listed and in the short
// form too. "-test.v" must be passed over whole, not read as "-t" joined to the value "est.v" in
// the way that "-tMilk" is.
const std::vector<CliCase> kListRows = {
    lists("ExtraWords", {"list", "extra", "words"}),
    lists("TestPrefixArgument", {"list", "-test.v"}),
    lists("HelpValueZero", {"list", "--help=0"}),
    lists("HelpValueLowerF", {"list", "--help=f"}),
    lists("HelpValueUpperF", {"list", "--help=F"}),
    lists("HelpValueUpperFalse", {"list", "--help=FALSE"}),
    lists("HelpValueLowerFalse", {"list", "--help=false"}),
    lists("HelpValueTitleFalse", {"list", "--help=False"}),
    lists("ShortHelpValueUpperF", {"list", "-h=F"}),
};

// Kept apart from AcceptedIds, though both take a CliCase, so that a failure's name tells whether
// id parsing or an ignored argument went wrong.
class ListDespiteFlags : public testing::TestWithParam<CliCase> {};

TEST_P(ListDespiteFlags, RunsTheHandler) { expectRow(GetParam(), /*withoutDatabase=*/false); }

INSTANTIATE_TEST_SUITE_P(Cli, ListDespiteFlags, testing::ValuesIn(kListRows), caseName);

}  // namespace
}  // namespace tests
