#ifndef BEXIL_CLI_EXECUTE_H_
#define BEXIL_CLI_EXECUTE_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "cli/command.h"

namespace cli {

// Runs one invocation over `root`'s tree: adds the layer's own commands
// (help, completion, and the completion request when the arguments ask for
// it), resolves `args` (the arguments after the program name) to a command,
// parses its flags, and prints help, runs the handler or reports an error on
// standard error ("Error: ..." and a hint or the usage text). Returns the
// error, whose text the caller repeats before exiting with status 1; help
// output and a handler's success return OK.
Status executeRoot(Command& root, const std::vector<std::string>& args);

// The run sequence for a resolved command: help flag, flag parsing, help
// request (which prints the help text and returns OK), argument rule,
// required flags, handler. Returns the first failure, unreported.
Status runCommand(Command& command, const std::vector<std::string>& args);

}  // namespace cli

#endif  // BEXIL_CLI_EXECUTE_H_
