#ifndef BEXIL_CMD_BEXIL_STARTUP_H_
#define BEXIL_CMD_BEXIL_STARTUP_H_

#include "cli/command.h"

// The program's command tree: the root `bexil` and its four to-do commands.
// Static data for the whole process, linked by pointer.
struct CommandTree {
  cli::Command rootCmd;
  cli::Command addCmd;
  cli::Command listCmd;
  cli::Command completeCmd;
  cli::Command removeCmd;
};

// Fills `tree` with the commands, their texts and their flags, bound to the
// process-wide values. Touches nothing outside the process.
void buildCommandTree(CommandTree& tree);

// Runs before any argument is looked at: finds the home directory (HOME),
// creates HOME/.bexil with its parents, sets dbPath to HOME/.bexil/todos.db
// and builds the tree in `tree`, its flags bound to the process-wide values.
// Any failure is fatal.
void startUp(CommandTree& tree);

#endif  // BEXIL_CMD_BEXIL_STARTUP_H_
