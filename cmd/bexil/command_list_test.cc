// The command list that the tests, the shell drivers and the packaging
// checks share, against the program's own tree. A command, flag or sample
// that the tree has and the list lacks would be left out of every test that
// takes its commands from the list: the fault, kill, power-cut, full-disk,
// load and unwritable-output tests among them.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/completion.h"
#include "cli/help.h"
#include "cmd/bexil/command_tree.h"
#include "tests/support/command_table.h"
#include "tests/support/files.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace cmd {
namespace {

constexpr const char* kList = "tests/support/commands.tsv";

// The layer's own commands run no handler of the program, so they need no
// sample.
bool isTheLayers(const cli::Command* command) {
  return command == &cli::kHelpCommand || command == &cli::kCompletionCommand;
}

template <typename T>
bool contains(const std::vector<T>& items, const T& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

std::string typeShown(cli::FlagKind kind) {
  switch (kind) {
    case cli::FlagKind::kString:
      return "string";
    case cli::FlagKind::kInt:
      return "int";
    case cli::FlagKind::kBool:
      break;
  }
  return "";
}

TEST(CommandList, NamesEveryCommandOfTheTreeWithItsSummary) {
  std::vector<std::string> inTree;
  for (const cli::Command* command : bexilRoot().listedChildren())
    inTree.push_back(std::string(command->name()) + "\t" + std::string(command->summary));
  std::vector<std::string> listed;
  for (const tests::ListedCommand& command : tests::rootCommands())
    listed.push_back(command.name + "\t" + command.summary);
  for (const std::string& command : inTree)
    EXPECT_TRUE(contains(listed, command))
        << "the tree's command \"" << command << "\" is missing from " << kList;
  for (const std::string& command : listed)
    EXPECT_TRUE(contains(inTree, command))
        << kList << " lists \"" << command << "\", which the tree lacks";
  EXPECT_EQ(listed, inTree) << kList << " lists the commands by name";
}

TEST(CommandList, ListsEveryFlagOfEachCommand) {
  for (const cli::Command* command : bexilRoot().listedChildren()) {
    const std::string name(command->name());
    std::vector<const cli::Flag*> flags;
    for (const cli::Flag& flag : command->flags) flags.push_back(&flag);
    std::sort(flags.begin(), flags.end(),
              [](const cli::Flag* a, const cli::Flag* b) { return a->name < b->name; });
    std::vector<std::string> inTree;
    for (const cli::Flag* flag : flags) {
      const std::string shorthand = flag->shorthand != 0 ? std::string(1, flag->shorthand) : "";
      inTree.push_back(shorthand + "\t" + std::string(flag->name) + "\t" + typeShown(flag->kind) +
                       "\t" + std::string(flag->usage));
    }
    std::vector<std::string> listed;
    for (const tests::ListedFlag& flag : tests::flagsOf(name))
      listed.push_back(flag.shorthand + "\t" + flag.name + "\t" + flag.type + "\t" + flag.usage);
    EXPECT_EQ(listed, inTree) << "the flags of " << name << " in " << kList
                              << " (by name) and in the tree";
  }
}

TEST(CommandList, HasASampleOfEveryCommandOfTheProgram) {
  std::vector<std::string> program;
  for (const cli::Command* command : bexilRoot().listedChildren()) {
    if (!isTheLayers(command)) program.emplace_back(command->name());
  }
  std::vector<std::string> sampled;
  for (const tests::Sample& sample : tests::samples()) {
    sampled.push_back(sample.command);
    EXPECT_TRUE(!sample.args.empty() && sample.args.front() == sample.command)
        << "the sample of " << sample.command << " runs another command";
  }
  for (const std::string& command : program) {
    EXPECT_TRUE(contains(sampled, command))
        << "the command " << command << " has no sample in " << kList
        << ", so the fault, kill, power-cut, full-disk, load and unwritable-output tests leave it "
           "out";
  }
  for (const std::string& command : sampled)
    EXPECT_TRUE(contains(program, command))
        << kList << " has a sample of " << command << ", which is no command of the program";
}

// What the enumerations expect of a sample holds: alone on the fixture it
// prints its output and changes the file exactly when it says it writes;
// the writing ones, run one after another, still print theirs.
TEST(CommandList, EverySampleDoesOnTheFixtureWhatTheListSays) {
  for (const tests::Sample& sample : tests::samples()) {
    SCOPED_TRACE("bexil " + testing::PrintToString(sample.args));
    const tests::TempDir home;
    tests::placeFixture(home.path());
    const tests::RunResult run = tests::runBexilIn(home.path(), sample.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, sample.success);
    EXPECT_EQ(run.err, "");
    const bool changed =
        tests::readFile(home.path() + "/.bexil/todos.db") != tests::fixtureDatabase();
    EXPECT_EQ(changed, sample.writes) << (changed ? "changed the file" : "left the file as it was");
  }
  const tests::TempDir home;
  tests::placeFixture(home.path());
  for (const tests::Sample& sample : tests::writingSamples()) {
    EXPECT_EQ(tests::runBexilIn(home.path(), sample.args).out, sample.success)
        << sample.command << " after the samples listed before it";
  }
}

}  // namespace
}  // namespace cmd
