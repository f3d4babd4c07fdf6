#ifndef BEXIL_CMD_BEXIL_COMMAND_TREE_H_
#define BEXIL_CMD_BEXIL_COMMAND_TREE_H_

#include "cli/command.h"

namespace cmd {

// The root `bexil` of the command tree: its to-do commands and the
// command line's own (help, completion). A constant, built by the compiler.
// The to-do commands read where the database is from the ProgramState
// (startup.h) that the line they run carries; the other commands need none.
const cli::Command& bexilRoot();

}  // namespace cmd

#endif  // BEXIL_CMD_BEXIL_COMMAND_TREE_H_
