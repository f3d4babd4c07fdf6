#ifndef BEXIL_TESTS_SUPPORT_COMMAND_TABLE_H_
#define BEXIL_TESTS_SUPPORT_COMMAND_TABLE_H_

#include <string>
#include <vector>

// The commands at the root and the flags of each, read from
// tests/support/commands.tsv (built into test_support), the one list that
// the tests, the shell drivers and the packaging checks share.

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

// The root's commands in the order listed (by name).
const std::vector<ListedCommand>& rootCommands();

// The flags of `command`, by name; none for a command the list lacks.
std::vector<ListedFlag> flagsOf(const std::string& command);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_COMMAND_TABLE_H_
