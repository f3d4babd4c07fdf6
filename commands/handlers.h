#ifndef BEXIL_COMMANDS_HANDLERS_H_
#define BEXIL_COMMANDS_HANDLERS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace commands {

// The to-do commands. Each opens the database at `dbPath`, runs its
// statements, prints its result on standard output and closes the database;
// any failure ends the process with the fatal log line and status 1.

// Stores a new pending to-do.
void handleAdd(const std::string& dbPath, std::string_view title, std::string_view description);
// Prints the pending to-dos, then the completed ones.
void handleList(const std::string& dbPath);
// Marks the to-do `id` completed, or says that there is none.
void handleComplete(const std::string& dbPath, int64_t id);
// Deletes the to-do `id`, or says that there is none.
void handleRemove(const std::string& dbPath, int64_t id);

}  // namespace commands

#endif  // BEXIL_COMMANDS_HANDLERS_H_
