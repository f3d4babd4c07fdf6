#ifndef BEXIL_CLI_HELP_H_
#define BEXIL_CLI_HELP_H_

#include <string>

#include "cli/command.h"

namespace cli {

// The usage text of `command`: "Usage:", its use line, its available
// subcommands and its flags, ending with a newline.
std::string usageText(const Command& command);

// The help text of `command`: its description, an empty line and its usage
// text.
std::string helpText(const Command& command);

// The layer's help command for `root`: "help [command]", which prints the
// help of the command its words name, or reports an unknown topic.
Command makeHelpCommand(const Command& root);

}  // namespace cli

#endif  // BEXIL_CLI_HELP_H_
