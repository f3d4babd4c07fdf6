// Command-line errors: each prints its report on standard error only, exits
// with status 1 and never reaches a handler, so no database is created.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/cli_case.h"
#include "tests/support/expected_texts.h"
#include "tests/support/run.h"

namespace tests {
namespace {

using namespace expected;

// An unknown command at the root, with the names it suggests.
CliCase unknown(const char* name, const std::string& word,
                const std::vector<std::string>& suggested = {}) {
  // Without `suggested` the report names no command. The word is passed as the report shows it, so
  // a row whose word is printed escaped has to be written out in full instead.
  return {name, {word}, "", resolutionError(unknownCommand(word, suggested)), 1};
}

// An error of the run sequence, reported with the usage of the command reached.
CliCase refused(const char* name, std::vector<std::string> args, const std::string& message,
                const std::string& usage) {
  // `usage` is that of the command that was reached before the error, which is the root's when the
  // bad flag stands before any command word.
  return {name, std::move(args), "", runError(message, usage), 1};
}

// `quoted` appears twice in the message and goes in unchanged, so the caller passes it with its
// quotes and escapes in place. The flag's name is fixed, which suits both complete and remove
// because they spell the id flag alike.
std::string badInteger(const std::string& quoted, const std::string& reason) {
  return "invalid argument " + quoted + " for \"-i, --id\" flag: integer: parsing " + quoted +
         ": " + reason;
}

// Names the help flag only; a bad value for another boolean flag needs its message written out in
// the row.
std::string badBoolean(const std::string& quoted) {
  return "invalid argument " + quoted + " for \"-h, --help\" flag: boolean: parsing " + quoted +
         ": invalid syntax";
}

// The value is attached with "=", so an empty one, or one starting with a dash or a space, still
// belongs to the flag. `value` is what the program receives and `quoted` how it is reported: a
// real tab before 1 in the first is a backslash and a "t" in the second.
CliCase badId(const char* name, const std::string& value, const std::string& quoted,
              const std::string& reason = "invalid syntax") {
  return refused(name, {"complete", "--id=" + value}, badInteger(quoted, reason), kCompleteUsage);
}

// The value must be attached with "=" here, because a bare --help already means true and would
// leave the next word as an argument.
CliCase badHelp(const char* name, const std::string& value, const std::string& quoted) {
  return refused(name, {"list", "--help=" + value}, badBoolean(quoted), kListUsage);
}

// All missing flags share one message, with description before title whatever the order on the
// command line. These strings must stay above the tables that copy them, since objects at
// namespace scope in one file are initialized from top to bottom.
const std::string kNoTitleNoDescription = R"(required flag(s) "description", "title" not set)";
const std::string kNoDescription = R"(required flag(s) "description" not set)";
const std::string kNoId = R"(required flag(s) "id" not set)";

// The rows agree with two rules: a name is suggested when it is at most two edits away with case
// ignored, or when the word is a prefix of it. "completoin" is two edits from completion but three
// from complete, so only the first is named. "rem" is three edits from remove and counts as its
// prefix. "x" is three from add and gets nothing. "hepl" is two edits from help, which is left out
// of the suggestions.
const std::vector<CliCase> kResolutionRows = {
    unknown("UnknownWordWithoutSuggestion", "foo"),
    unknown("TwoLettersSuggestAdd", "ad", {"add"}),
    unknown("OneLetterSuggestsAdd", "a", {"add"}),
    unknown("UpperCaseIsUnknownButSuggested", "ADD", {"add"}),
    unknown("MixedCaseIsUnknownButSuggested", "Add", {"add"}),
    unknown("MissingLetterSuggestsList", "lst", {"list"}),
    unknown("TwoLettersSuggestList", "ls", {"list"}),
    unknown("PrefixSuggestsList", "lis", {"list"}),
    unknown("ExtraLetterSuggestsList", "lists", {"list"}),
    unknown("PrefixSuggestsRemove", "remov", {"remove"}),
    unknown("ShortPrefixSuggestsRemove", "rem", {"remove"}),
    unknown("PrefixSuggestsBothComplete", "comp", {"complete", "completion"}),
    unknown("ShortPrefixSuggestsBothComplete", "com", {"complete", "completion"}),
    unknown("LongPrefixSuggestsBothComplete", "complet", {"complete", "completion"}),
    unknown("TransposedLettersSuggestCompletion", "completoin", {"completion"}),
    unknown("ExtraDigitSuggestsCompletion", "completion2", {"completion"}),
    unknown("AbbreviationSuggestsNothing", "rm"),
    unknown("DelSuggestsNothing", "del"),
    unknown("DeleteSuggestsNothing", "delete"),
    unknown("HelpIsNeverSuggested", "hepl"),
    unknown("SingleLetterSuggestsNothing", "x"),
    // The last character is U+0080, the first that takes two bytes: still
    // two edits from "add", and shown escaped.
    {"TwoByteLastCharacterSuggestsAdd",
     {"ad\xc2\x80"},
     "",
     resolutionError(unknownCommand("ad\\u0080", {"add"})),
     1},
    {"HelpFlagTakesFirstWordAsValue",
     {"-h", "foo", "bar"},
     "",
     resolutionError(unknownCommand("bar")),
     1},
    {"UnknownWordBeforeHelpFlag", {"foo", "--help"}, "", resolutionError(unknownCommand("foo")), 1},
};

// Flags are parsed first, then help is honoured, then required flags are checked, so a bad flag
// wins even after -h. In {"add", "-t", "-d", "Shop"} the title takes "-d" as its value and only
// description is missing. In "-hx" the h is used up, so the report shows the rest as "-x". "é" is
// two bytes, and the first, 0xC3, is shown alone as "Ã". The id 9223372036854775808 is 2^63, one
// above the largest 64-bit integer, hence out of range rather than bad syntax.
const std::vector<CliCase> kRunSequenceRows = {
    refused("AddWithoutFlags", {"add"}, kNoTitleNoDescription, kAddUsage),
    refused("AddWithoutDescription", {"add", "-t", "x"}, kNoDescription, kAddUsage),
    refused("AttachedTitleConsumesNothing", {"add", "--title=x"}, kNoDescription, kAddUsage),
    refused("AddWithoutTitle", {"add", "-d", "y"}, R"(required flag(s) "title" not set)",
            kAddUsage),
    refused("TitleTakesDashValue", {"add", "-t", "-d", "Shop"}, kNoDescription, kAddUsage),
    refused("CompleteWithoutId", {"complete"}, kNoId, kCompleteUsage),
    refused("RemoveWithoutId", {"remove"}, kNoId, kRemoveUsage),
    refused("UnknownLongFlagOnList", {"list", "--all"}, "unknown flag: --all", kListUsage),
    refused("UnknownLongFlagAtRoot", {"--all"}, "unknown flag: --all", kRootUsage),
    refused("NoVersionFlag", {"--version"}, "unknown flag: --version", kRootUsage),
    refused("NoVersionShorthand", {"-v"}, "unknown shorthand flag: 'v' in -v", kRootUsage),
    refused("FlagBeforeCommandWordTakesItAsValue", {"-t", "add"},
            "unknown shorthand flag: 't' in -t", kRootUsage),
    refused("ShellCommandRefusesWords", {"completion", "bash", "extra"},
            R"(unknown command "extra" for "bexil completion bash")", shellUsage("bash")),
    refused("RequestNeedsAWord", {"__complete"}, "requires at least 1 arg(s), only received 0",
            kRequestUsage),

    refused("ShorthandOfAnotherCommand", {"list", "-t", "x"}, "unknown shorthand flag: 't' in -t",
            kListUsage),
    refused("LongFlagOfAnotherCommand", {"list", "--title", "x"}, "unknown flag: --title",
            kListUsage),
    refused("MisspelledLongFlag", {"add", "--tite=x"}, "unknown flag: --tite", kAddUsage),
    refused("NoAbbreviatedLongFlag", {"add", "--tit", "x"}, "unknown flag: --tit", kAddUsage),
    refused("LongFlagsAreCaseSensitive", {"add", "--Title", "x"}, "unknown flag: --Title",
            kAddUsage),
    refused("UnknownShorthandAfterHelp", {"add", "-hx"}, "unknown shorthand flag: 'x' in -x",
            kAddUsage),
    refused("ShortHelpWithEmptyValue", {"add", "-h="},
            "unknown shorthand flag: '=' in -=", kAddUsage),
    refused("NonAsciiShorthandShowsFirstByte", {"add", "-é"}, "unknown shorthand flag: 'Ã' in -é",
            kAddUsage),
    refused("ControlShorthandIsEscaped", {"add", "-\t"}, "unknown shorthand flag: '\\t' in -\t",
            kAddUsage),
    refused("QuoteShorthandIsEscaped", {"add", "-'"}, "unknown shorthand flag: '\\'' in -'",
            kAddUsage),
    refused("ShorthandWithoutValue", {"add", "-t"}, "flag needs an argument: 't' in -t", kAddUsage),
    refused("LongFlagWithoutValue", {"add", "--title"}, "flag needs an argument: --title",
            kAddUsage),
    refused("ThreeDashes", {"add", "---title", "x"}, "bad flag syntax: ---title", kAddUsage),
    refused("NameStartingWithEquals", {"add", "--=x"}, "bad flag syntax: --=x", kAddUsage),
    refused("ParseErrorBeatsHelpFlag", {"add", "-h", "--bogus"}, "unknown flag: --bogus",
            kAddUsage),
    refused("IdNotANumber", {"complete", "-i", "abc"}, badInteger(R"("abc")", "invalid syntax"),
            kCompleteUsage),
    refused("IdTooLarge", {"complete", "-i", "9223372036854775808"},
            badInteger(R"("9223372036854775808")", "value out of range"), kCompleteUsage),
    refused("RemoveIdNotANumber", {"remove", "-i", "abc"}, badInteger(R"("abc")", "invalid syntax"),
            kRemoveUsage),
    refused("HelpValueNotABoolean", {"add", "--help=maybe"}, badBoolean(R"("maybe")"), kAddUsage),
    // A flag without a one-letter form is named by its long form alone.
    refused("NoDescriptionsValueNotABoolean", {"completion", "bash", "--no-descriptions=maybe"},
            R"(invalid argument "maybe" for "--no-descriptions" flag: boolean: parsing "maybe": )"
            "invalid syntax",
            shellUsage("bash")),

    badId("IdEmpty", "", R"("")"),
    badId("IdLoneMinus", "-", R"("-")"),
    badId("IdLeadingSpace", " 1", R"(" 1")"),
    badId("IdTrailingSpace", "1 ", R"("1 ")"),
    badId("IdDecimalPoint", "7.0", R"("7.0")"),
    badId("IdBareHexPrefix", "0x", R"("0x")"),
    badId("IdBareBinaryPrefix", "0b", R"("0b")"),
    badId("IdEightInOctal", "08", R"("08")"),
    badId("IdTwoInBinary", "0b2", R"("0b2")"),
    // A base prefix counts only after a leading 0; a letter is a digit only
    // in a base that has it.
    badId("IdHexPrefixAfterNine", "9x1", R"("9x1")"),
    badId("IdBinaryPrefixAfterOne", "1b1", R"("1b1")"),
    badId("IdOctalPrefixAfterSeven", "7o7", R"("7o7")"),
    badId("IdTenAsALetterInDecimal", "1a", R"("1a")"),
    badId("IdSixteenAsALetterInHex", "0x1g", R"("0x1g")"),
    badId("IdDoubleUnderscore", "1__0", R"("1__0")"),
    badId("IdLeadingUnderscore", "_1", R"("_1")"),
    badId("IdTrailingUnderscore", "1_", R"("1_")"),
    badId("IdUnderscoreAfterPrefixOnly", "0x_", R"("0x_")"),
    badId("IdTwoSigns", "+-1", R"("+-1")"),
    badId("IdTabIsEscapedInBothQuotes", "\t1", R"("\t1")"),
    badId("IdInvalidUtf8IsEscaped", "\xff", R"("\xff")"),
    badId("IdLastControlByteIsEscaped", "1\x1f", R"("1\x1f")"),
    badId("IdAboveMaximum", "9223372036854775808", R"("9223372036854775808")",
          "value out of range"),
    badId("IdBelowMinimum", "-9223372036854775809", R"("-9223372036854775809")",
          "value out of range"),
    badId("IdHexAboveMaximum", "0x8000000000000000", R"("0x8000000000000000")",
          "value out of range"),

    badHelp("HelpValueEmpty", "", R"("")"),
    badHelp("HelpValueYes", "yes", R"("yes")"),
    badHelp("HelpValueTwo", "2", R"("2")"),
    badHelp("HelpValueOddCase", "tRUE", R"("tRUE")"),
};

// An empty fixture that ties one TEST_P to one table. The two tables have separate fixtures so
// that each suite runs only its own rows.
class ResolutionError : public testing::TestWithParam<CliCase> {};

TEST_P(ResolutionError, PrintsHintAndRepeatsError) {
  // Besides output and status, the row must leave no database behind: an error found while the
  // command is being resolved may not reach the store.
  expectRow(GetParam(), /*withoutDatabase=*/true);
}

// gtest builds each test's name with caseName, and such names must be unique within the suite and
// made of letters, digits and underscores. A new row therefore needs a name of its own in that
// form.
INSTANTIATE_TEST_SUITE_P(Cli, ResolutionError, testing::ValuesIn(kResolutionRows), caseName);

class RunSequenceError : public testing::TestWithParam<CliCase> {};

TEST_P(RunSequenceError, PrintsUsageAndRepeatsError) {
  // A refused flag or value ends the run before the command's handler, so the database must be
  // absent here too, even for add, complete and remove with most of their arguments in place.
  expectRow(GetParam(), /*withoutDatabase=*/true);
}

INSTANTIATE_TEST_SUITE_P(Cli, RunSequenceError, testing::ValuesIn(kRunSequenceRows), caseName);

// The rest runs bexil from /bin/sh with its output on /dev/full or its
// creation mask set: POSIX means only.
#ifndef _WIN32

// A script that can't be written is the shell command's error: reported like
// any run-sequence error, with the write failure's text.
TEST(ShellScriptError, FailedWriteIsReportedWithUsage) {
  TempDir home;
  RunOptions options;
  // A home directory of its own keeps whatever the program might create there away from the user's
  // files.
  options.env = {"HOME=" + home.path()};
  // With sh -c, the first argument after the script becomes $0, so the binary's path needs no
  // quoting inside the script. exec replaces the shell, which makes the status that of bexil
  // itself. /dev/full can be opened, but every write to it fails for lack of space.
  const RunResult result = runProgram(
      {"/bin/sh", "-c", "exec \"$0\" completion zsh >/dev/full", bexilBinary()}, options);
  EXPECT_EQ(result.status, 1);
  const std::string& err = result.err;
  const size_t firstEnd = err.find('\n');
  // These two are ASSERTs because the cut below relies on them: "Error: " is seven characters, and
  // the message runs from there to the first line end.
  ASSERT_EQ(err.rfind("Error: ", 0), 0u) << err;
  ASSERT_NE(firstEnd, std::string::npos) << err;
  // The message is taken from the output, as only part of its wording is fixed here. Building the
  // whole report from it then checks the layout, the usage and the repeated message exactly.
  const std::string message = err.substr(7, firstEnd - 7);
  EXPECT_NE(message.find("no space left on device"), std::string::npos) << err;
  EXPECT_EQ(err, runError(message, shellUsage("zsh")));
}

// The request's debug file: created with mode 0644 whatever the mask would
// let through, appended to, and ending the request when it takes no writes.
// With standard input closed the file gets descriptor 0, which is no failure
// to open it.
TEST(CompletionDebugFile, IsCreatedAppendedAndItsFailedWriteReported) {
  TempDir home;
  const std::string unknownFoo = "[Debug] [Error] unable to find a command for arguments: [foo]\n";
  // `redirection` is pasted into the script's text, so it has to be shell syntax. The debug file
  // goes through the environment instead and may hold any path.
  const auto request = [&](const std::string& debugFile, const std::string& redirection = "") {
    RunOptions options;
    options.env = {"HOME=" + home.path(), "BASH_COMP_DEBUG_FILE=" + debugFile};
    // A mask of 000 removes no permission bits, so the mode found later is the one the program
    // asked for. The empty last argument is the word being completed, and foo, standing before it,
    // is no command, which produces the debug line.
    return runProgram(
        {"/bin/sh", "-c", "umask 000; exec \"$0\" __complete foo '' " + redirection, bexilBinary()},
        options);
  };
  const std::string log = home.path() + "/debug.log";
  // The first run creates the file, the second finds it there, and the third also has standard
  // input closed, so that the next file opened gets descriptor 0.
  for (const char* redirection : {"", "", "<&-"}) {
    SCOPED_TRACE(std::string("redirection: ") + redirection);
    const RunResult result = request(log, redirection);
    // An unknown command is no failure for a completion request: it exits with 0 and answers with
    // the directive line alone, without candidates.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, ":0\n");
    EXPECT_EQ(result.err,
              unknownFoo + "Completion ended with directive: ShellCompDirectiveDefault\n");
  }
  struct stat st {};
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  // The mask 07777 drops the file type from st_mode and keeps the permission bits, along with
  // set-user-ID, set-group-ID and sticky, which must be clear.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  std::ostringstream logged;
  logged << std::ifstream(log).rdbuf();
  // One line per run, three in all: a file truncated on opening would hold one, and a run that
  // failed on descriptor 0 would leave two.
  EXPECT_EQ(logged.str(), unknownFoo + unknownFoo + unknownFoo);

  // /dev/full opens without trouble, so the failure comes with the first write. The request then
  // ends before it gives any answer, and its error stands without a usage text, unlike the
  // failures of standard output below.
  const RunResult full = request("/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "");
  EXPECT_EQ(full.err, unknownFoo + "Error: write /dev/full: no space left on device\n");
}

// Help and the completion answer go to standard output too: when it takes
// no bytes, that is the command's error, reported like the script's above,
// rather than a success that printed nothing. What goes to standard error
// alone (the unknown help topic) still succeeds.
TEST(StandardOutputError, FailedHelpOrAnswerIsReportedWithUsage) {
  // The message names /dev/stdout whatever the shell has connected to it, so the same text serves
  // every row that writes to /dev/full.
  const std::string kFull = "write /dev/stdout: no space left on device";
  // The report shows only the usage part of the help text, so the description above "Usage:" is
  // cut off. Should that word vanish from kHelpHelp, find would return npos and substr would
  // throw.
  const std::string kHelpUsage = kHelpHelp.substr(kHelpHelp.find("Usage:"));
  // A file-size limit of 0 refuses every write to a file; with SIGXFSZ
  // ignored the write fails instead of ending the process.
  const char* const kNoFileSize = "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\" >\"$HOME/out\"";
  // `script` has a default, so a row names its own only when it needs another kind of refusal. The
  // row without arguments covers plain bexil, which prints the root help. The unknown help topic
  // is the counter-case: it writes to standard error alone, so a full standard output does not
  // matter and the status stays 0.
  const struct {
    std::vector<std::string> args;
    std::string err;
    int status;
    const char* script = "exec \"$0\" \"$@\" >/dev/full";
  } rows[] = {
      {{}, runError(kFull, kRootUsage), 1},
      {{"completion", "zsh"},
       runError("write /dev/stdout: file too large", shellUsage("zsh")),
       1,
       kNoFileSize},
      {{"--help"}, runError(kFull, kRootUsage), 1},
      {{"add", "-h"}, runError(kFull, kAddUsage), 1},
      {{"completion"}, runError(kFull, kCompletionUsage), 1},
      {{"help", "add"}, runError(kFull, kHelpUsage), 1},
      {{"__complete", "add", "-"}, runError(kFull, kRequestUsage), 1},
      {{"help", "nosuch"}, "Unknown help topic [`nosuch`]\n" + kRootUsageWithoutFlags, 0},
  };
  TempDir home;
  RunOptions options;
  options.env = {"HOME=" + home.path()};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    // The binary becomes $0 and the row's arguments follow as "$@", whose quotes keep each one
    // whole, even one that is empty or holds spaces.
    std::vector<std::string> args = {"/bin/sh", "-c", row.script, bexilBinary()};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const RunResult result = runProgram(args, options);
    // Both checks are EXPECTs, so a wrong text does not hide a wrong status and the remaining rows
    // still run.
    EXPECT_EQ(result.err, row.err);
    EXPECT_EQ(result.status, row.status);
  }
}

#endif  // _WIN32

}  // namespace
}  // namespace tests
