#ifndef BEXIL_CLI_HELP_H_
#define BEXIL_CLI_HELP_H_

#include <string>

#include "cli/command.h"
#include "cli/flags.h"

namespace cli {

// The usage text of the last command of `path`: "Usage:", its use line, its
// available subcommands and its flags, ending with a newline.
std::string usageText(CommandPath path, HelpFlag help);

// The help text of the last command of `path`: its description, an empty
// line and its usage text, with the help flag.
std::string helpText(CommandPath path);

// The layer's help command, "help [command]", which prints the help of the
// command its words name, or reports an unknown topic. A program lists it
// among the root's children.
extern const Command kHelpCommand;

}  // namespace cli

#endif  // BEXIL_CLI_HELP_H_
