#ifndef BEXIL_CMD_BEXIL_STARTUP_H_
#define BEXIL_CMD_BEXIL_STARTUP_H_

#include <string>

#include "cli/command.h"

// What start-up found: where bexil keeps its data. Found once, before any
// argument is looked at, and handed through the command line to the to-do
// commands, which are its only readers.
struct cli::ProgramState {
  std::string databasePath;  // HOME/.bexil/todos.db; not opened or made here
};

namespace cmd {

// Runs before any argument is looked at: finds the home directory (HOME) and
// creates HOME/.bexil with its parents, then returns where the database is.
// Any failure is fatal.
cli::ProgramState startUp();

}  // namespace cmd

#endif  // BEXIL_CMD_BEXIL_STARTUP_H_
