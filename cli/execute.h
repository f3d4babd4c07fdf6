#ifndef BEXIL_CLI_EXECUTE_H_
#define BEXIL_CLI_EXECUTE_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "cli/command.h"

namespace cli {

// Runs one invocation over the tree of `root`: resolves `args` (the
// arguments after the program name) to a command, parses its flags, and
// prints help, runs the handler or reports an error on standard error
// ("Error: ..." and a hint or the usage text). Returns the error, whose text
// the caller repeats before exiting with status 1; help output and a
// handler's success return OK.
//
// The tree must be complete, the layer's own commands included
// (addBuiltInCommands), and fresh: an invocation leaves its marks in it
// (flag values and given marks, help flags, called-as names), so each
// invocation runs over a tree built for it alone.
base::Status executeRoot(Command& root, const std::vector<std::string>& args);

// The run sequence for a resolved command: help flag, flag parsing, help
// request (which prints the help text), argument rule, required flags,
// handler. Returns the first failure, unreported: a flag error, a refused
// argument list, missing required flags, a handler's error, or the failed
// write of the help text.
base::Status runCommand(Command& command, const std::vector<std::string>& args);

}  // namespace cli

#endif  // BEXIL_CLI_EXECUTE_H_
