// Help output: every way of asking for a command's help prints the same bytes
// on standard output with status 0, and never creates the database.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/cli_case.h"
#include "tests/support/expected_texts.h"

namespace tests {
namespace {

using namespace expected;

// Expects `text` as the whole of standard output, with nothing on standard error and status 0.
CliCase help(const char* name, std::vector<std::string> args, const std::string& text) {
  return {name, std::move(args), text, "", 0};
}

// An unknown topic is reported on standard error while standard output stays empty, yet the status
// is still 0. `words` holds every word after "help", each in backquotes and parted by a space:
// "help nosuch add" gives "`nosuch` `add`".
CliCase topic(const char* name, std::vector<std::string> args, const std::string& words) {
  return {name, std::move(args), "", unknownHelpTopic(words), 0};
}

// Neighbouring rows differ in small ways that decide whose help appears. In "--help add" the bare
// flag comes first and the word after it is swallowed, so the root help is printed; in
// "--help=true add" the value is attached, the word remains the command and add's help is printed.
// "help add" shows add's help, but a further "--help" belongs to the help command and shows that
// command's own text. "add -t x -h" lacks a description, so it also proves that help is handled
// before required flags are checked. A new row needs a name not yet used here.
const std::vector<CliCase> kHelpRows = {
    help("NoArguments", {}, kRootHelp),
    help("RootLongFlag", {"--help"}, kRootHelp),
    help("RootShortFlag", {"-h"}, kRootHelp),
    help("HelpCommandAlone", {"help"}, kRootHelp),
    help("EmptyArgument", {""}, kRootHelp),
    help("DoubleDashAlone", {"--"}, kRootHelp),
    help("DoubleDashBeforeCommand", {"--", "add"}, kRootHelp),
    help("ShortHelpSwallowsCommandWord", {"-h", "add"}, kRootHelp),
    help("LongHelpSwallowsCommandWord", {"--help", "add"}, kRootHelp),
    help("LongHelpSwallowsUnknownWord", {"--help", "foo"}, kRootHelp),

    help("AddLongFlag", {"add", "--help"}, kAddHelp),
    help("AddShortFlag", {"add", "-h"}, kAddHelp),
    help("HelpAdd", {"help", "add"}, kAddHelp),
    help("HelpAddIgnoresExtraWords", {"help", "add", "extra"}, kAddHelp),
    help("AttachedTrueBeforeCommandWord", {"--help=true", "add"}, kAddHelp),
    help("AddHelpWithExtraWords", {"add", "--help", "extra", "words"}, kAddHelp),
    help("AddHelpWinsOverRequiredFlags", {"add", "-t", "x", "-h"}, kAddHelp),
    help("RepeatedShorthandHelp", {"add", "-hh"}, kAddHelp),
    help("HelpGroupedWithTitle", {"add", "-ht", "Milk"}, kAddHelp),
    help("HelpGroupEndingInTestPrefix", {"add", "-htest.x"}, kAddHelp),

    help("CompleteLongFlag", {"complete", "--help"}, kCompleteHelp),
    help("HelpComplete", {"help", "complete"}, kCompleteHelp),
    help("RemoveLongFlag", {"remove", "--help"}, kRemoveHelp),
    help("HelpRemove", {"help", "remove"}, kRemoveHelp),
    help("ListLongFlag", {"list", "--help"}, kListHelp),
    help("HelpList", {"help", "list"}, kListHelp),

    help("HelpHelp", {"help", "help"}, kHelpHelp),
    help("HelpLongFlag", {"help", "--help"}, kHelpHelp),
    help("HelpShortFlag", {"help", "-h"}, kHelpHelp),
    help("HelpFlagAfterTopicBelongsToHelp", {"help", "add", "--help"}, kHelpHelp),

    help("CompletionAlone", {"completion"}, kCompletionHelp),
    help("CompletionLongFlag", {"completion", "--help"}, kCompletionHelp),
    help("HelpCompletion", {"help", "completion"}, kCompletionHelp),
    help("CompletionWithUnknownShell", {"completion", "foo"}, kCompletionHelp),
    help("CompletionWithExtraWord", {"completion", "extra"}, kCompletionHelp),
    help("BashLongFlag", {"completion", "bash", "--help"}, kBashHelp),
    help("HelpCompletionBash", {"help", "completion", "bash"}, kBashHelp),
    help("ZshLongFlag", {"completion", "zsh", "--help"}, kZshHelp),
    help("HelpCompletionZsh", {"help", "completion", "zsh"}, kZshHelp),
    help("FishLongFlag", {"completion", "fish", "--help"}, kFishHelp),
    help("HelpCompletionFish", {"help", "completion", "fish"}, kFishHelp),
    help("PowershellLongFlag", {"completion", "powershell", "--help"}, kPowershellHelp),
    help("HelpCompletionPowershell", {"help", "completion", "powershell"}, kPowershellHelp),

    // The twelve boolean literals: the six true ones ask for help.
    help("HelpValueOne", {"list", "--help=1"}, kListHelp),
    help("HelpValueLowerT", {"list", "--help=t"}, kListHelp),
    help("HelpValueUpperT", {"list", "--help=T"}, kListHelp),
    help("HelpValueUpperTrue", {"list", "--help=TRUE"}, kListHelp),
    help("HelpValueLowerTrue", {"list", "--help=true"}, kListHelp),
    help("HelpValueTitleTrue", {"list", "--help=True"}, kListHelp),
    help("ShortHelpAttachedTrue", {"list", "-h=true"}, kListHelp),

    topic("UnknownTopic", {"help", "nosuch"}, "`nosuch`"),
    topic("UnknownTopicListsEveryWord", {"help", "nosuch", "add"}, "`nosuch` `add`"),
    topic("RequestCommandIsNoTopic", {"help", "__complete"}, "`__complete`"),
};

// Has no state of its own; it ties the tests below to CliCase rows, and each row is a separate
// test.
class HelpOutput : public testing::TestWithParam<CliCase> {};

TEST_P(HelpOutput, PrintsExactBytesWithoutDatabase) {
  // The check for a missing database covers "add -h" and "list --help" too, so a command that
  // opened its storage before looking at the help flag would fail here even with the right text.
  expectRow(GetParam(), /*withoutDatabase=*/true);
}

// The row's name becomes the test's suffix, as in
// Cli/HelpOutput.PrintsExactBytesWithoutDatabase/HelpAdd.
INSTANTIATE_TEST_SUITE_P(Cli, HelpOutput, testing::ValuesIn(kHelpRows), caseName);

}  // namespace
}  // namespace tests
