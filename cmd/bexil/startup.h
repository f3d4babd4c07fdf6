#ifndef BEXIL_CMD_BEXIL_STARTUP_H_
#define BEXIL_CMD_BEXIL_STARTUP_H_

#include <string>

#include "cli/command.h"

namespace cmd {

// The root `bexil` of the command tree: its four to-do commands and the
// command line's own (help, completion). A constant, built by the compiler.
const cli::Command& bexilRoot();

// Runs before any argument is looked at: finds the home directory (HOME) and
// creates HOME/.bexil with its parents. Any failure is fatal.
void startUp();

// HOME/.bexil/todos.db, the to-do database, once startUp has succeeded.
std::string databasePath();

}  // namespace cmd

#endif  // BEXIL_CMD_BEXIL_STARTUP_H_
