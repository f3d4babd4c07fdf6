#ifndef BEXIL_COMMANDS_HANDLERS_H_
#define BEXIL_COMMANDS_HANDLERS_H_

#include <string>
#include <vector>

#include "cli/command.h"

namespace commands {

// The to-do commands. Each opens the database at dbPath, runs its
// statements, prints its result on standard output and closes the database;
// any failure ends the process with the fatal log line and status 1. The
// positional arguments are ignored.

// Stores a new pending to-do from `title` and `description`.
void handleAdd(cli::Command& command, const std::vector<std::string>& args);
// Prints the pending to-dos, then the completed ones.
void handleList(cli::Command& command, const std::vector<std::string>& args);
// Marks the to-do `id` completed, or says that there is none.
void handleComplete(cli::Command& command, const std::vector<std::string>& args);
// Deletes the to-do `id`, or says that there is none.
void handleRemove(cli::Command& command, const std::vector<std::string>& args);

}  // namespace commands

#endif  // BEXIL_COMMANDS_HANDLERS_H_
