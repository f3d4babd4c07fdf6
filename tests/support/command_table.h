#ifndef BEXIL_TESTS_SUPPORT_COMMAND_TABLE_H_
#define BEXIL_TESTS_SUPPORT_COMMAND_TABLE_H_

#include <string>
#include <vector>

// The commands at the root, the flags of each and a sample line of each of
// the program's commands, read from tests/support/commands.tsv (built into
// test_support), the one list that the tests, the shell drivers and the
// packaging checks share.

namespace tests {

// A command at the root.
struct ListedCommand {
  std::string name;
  std::string summary;
};

// A flag of a command, other than its help flag.
struct ListedFlag {
  std::string command;
  std::string shorthand;  // the letter, without its dash
  std::string name;       // without its dashes
  std::string type;       // as usage shows it: "string", "int"
  std::string usage;
};

// A to-do of the fixture that the samples run on.
struct FixtureTodo {
  std::string title;
  std::string description;
  bool completed = false;
};

// A line that runs one of the program's own commands, and what it does on
// the fixture.
struct Sample {
  std::string command;
  bool writes = false;            // whether it changes the file
  std::string success;            // its whole standard output
  std::vector<std::string> args;  // the words after the program's name
};

// The root's commands in the order listed (by name).
const std::vector<ListedCommand>& rootCommands();

// The flags of `command`, by name; none for a command the list lacks.
std::vector<ListedFlag> flagsOf(const std::string& command);

// The flag `name` of `command`; a test failure, and an empty flag, when the
// list has no such flag.
ListedFlag flagNamed(const std::string& command, const std::string& name);

// The fixture's to-dos, in the order they are added (to-do 1 first).
const std::vector<FixtureTodo>& fixtureTodos();

// Every sample, in the order listed.
const std::vector<Sample>& samples();

// The samples that change the file, in the order listed.
std::vector<Sample> writingSamples();

// The sample of `command`; a test failure, and the first sample, when it
// has none.
const Sample& sampleOf(const std::string& command);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_COMMAND_TABLE_H_
