#ifndef BEXIL_CLI_BUILT_IN_COMMANDS_H_
#define BEXIL_CLI_BUILT_IN_COMMANDS_H_

#include "cli/command.h"
#include "cli/completion.h"

namespace cli {

// The layer's own commands for one program: help, the completion request
// and `completion` with its shell commands. A program's command tree holds
// them beside its own records, so that the whole tree is one value, built
// once before any argument is looked at. Linked by pointer: never copied or
// moved once added.
struct BuiltInCommands {
  Command help;
  Command request;
  CompletionCommands completion;
};

// Makes the commands in `builtIns` for `root` and attaches them as the
// root's last children, after the program's own: help, the completion
// request, and `completion` unless the root has a child of that name.
void addBuiltInCommands(Command& root, BuiltInCommands& builtIns);

}  // namespace cli

#endif  // BEXIL_CLI_BUILT_IN_COMMANDS_H_
