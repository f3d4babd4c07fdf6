#ifndef BEXIL_CLI_EXECUTE_H_
#define BEXIL_CLI_EXECUTE_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "cli/command.h"
#include "cli/parsed_line.h"

namespace cli {

// Runs one invocation over the tree of `root`: parses `args` (the arguments
// after the program name) once into a ParsedLine, then prints help, runs
// the handler or reports an error on standard error ("Error: ..." and a
// hint or the usage text). Returns the error, whose text the caller repeats
// before exiting with status 1; help output and a handler's success return
// OK. The tree is constant, so any number of invocations may run over it.
// The line that the handler reads carries `program`, which must outlive the
// call.
base::Status executeRoot(const Command& root, const std::vector<std::string>& args,
                         const ProgramState& program);

// The run sequence for a resolved line: its flag error, a help request
// (which prints the help text), then the checks of checkArguments, then the
// handler. Returns the first failure, unreported.
base::Status runCommand(const ParsedLine& line);

// The checks between a parse and the handler: the argument rule and the
// required flags. Returns the first failure.
base::Status checkArguments(const ParsedLine& line);

}  // namespace cli

#endif  // BEXIL_CLI_EXECUTE_H_
