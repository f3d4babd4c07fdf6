#ifndef BEXIL_COMMANDS_HANDLERS_H_
#define BEXIL_COMMANDS_HANDLERS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"

namespace commands {

// The to-do commands. Each opens the database at `dbPath`, runs its
// statements, prints its result on standard output and closes the database.
// A failure ends the command where it happens and comes back with its exact
// text (SQLite's, a scan error's, or a write error's); its caller reports it
// as fatal. What the command printed before the failure stays printed.

// Stores a new pending to-do.
base::Status handleAdd(const std::string& dbPath, std::string_view title,
                       std::string_view description);
// Prints the pending to-dos, then the completed ones, both read from one
// state of the file: a change that another process commits while the
// listing runs is either wholly in it or not at all, and waits for the
// listing's end. The only wait on a lock comes before anything is printed.
base::Status handleList(const std::string& dbPath);
// Marks the to-do `id` completed, or says that there is none.
base::Status handleComplete(const std::string& dbPath, int64_t id);
// Deletes the to-do `id`, or says that there is none.
base::Status handleRemove(const std::string& dbPath, int64_t id);

}  // namespace commands

#endif  // BEXIL_COMMANDS_HANDLERS_H_
