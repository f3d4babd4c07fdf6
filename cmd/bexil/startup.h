#ifndef BEXIL_CMD_BEXIL_STARTUP_H_
#define BEXIL_CMD_BEXIL_STARTUP_H_

#include "cli/built_in_commands.h"
#include "cli/command.h"

namespace cmd {

// The whole command tree of one invocation: the root `bexil`, its four to-do
// commands and the command line's own (help, completion, the completion
// request), linked by pointer, so it is never copied or moved. An
// invocation leaves its marks in the tree (flag values and given marks, help
// flags), so each invocation builds one of its own: main keeps it on its
// stack for the one invocation a process makes.
struct CommandTree {
  CommandTree() = default;
  CommandTree(const CommandTree&) = delete;
  CommandTree& operator=(const CommandTree&) = delete;

  cli::Command rootCmd;
  cli::Command addCmd;
  cli::Command listCmd;
  cli::Command completeCmd;
  cli::Command removeCmd;
  cli::BuiltInCommands builtIns;
};

// Fills `tree` with the commands, their texts and their flags, bound to the
// process-wide values (which receive their defaults), and adds the command
// line's own commands. Touches nothing outside the process.
void buildCommandTree(CommandTree& tree);

// Runs before any argument is looked at: finds the home directory (HOME),
// creates HOME/.bexil with its parents, sets dbPath to HOME/.bexil/todos.db
// and builds the tree in `tree`. Any failure is fatal.
void startUp(CommandTree& tree);

}  // namespace cmd

#endif  // BEXIL_CMD_BEXIL_STARTUP_H_
