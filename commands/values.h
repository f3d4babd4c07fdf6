#ifndef BEXIL_COMMANDS_VALUES_H_
#define BEXIL_COMMANDS_VALUES_H_

#include <cstdint>
#include <string>

namespace commands {

// The process-wide values: start-up sets dbPath, the command line writes the
// flag values, and the handlers read them. One `id` serves the --id flags of
// both complete and remove, since a process runs one command.
extern std::string dbPath;
extern std::string title;
extern std::string description;
extern int64_t id;

}  // namespace commands

#endif  // BEXIL_COMMANDS_VALUES_H_
