#ifndef BEXIL_CLI_FLAG_SET_H_
#define BEXIL_CLI_FLAG_SET_H_

#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/flags.h"

namespace cli {

// A command's flags as the layer sees them: the command's own table and,
// once the layer has taken the command up (HelpFlag::kIncluded), the help
// flag, unless the table has a flag "help" of its own.

// The flag of `command` called `name`, the help flag included when `help`
// says so; nullptr when there is none.
const Flag* findFlag(const Command& command, std::string_view name, HelpFlag help);
// The same by shorthand; nullptr for the shorthand 0.
const Flag* findShorthand(const Command& command, char shorthand, HelpFlag help);

// The flag that asks for the help of `command`: its own flag "help", else
// kHelpFlag.
const Flag& helpFlagOf(const Command& command);

// The flags of `command` in ascending byte order of their long names.
std::vector<const Flag*> sortedFlags(const Command& command, HelpFlag help);

// The usage text of `flag` on `command`: the help flag names the command.
std::string flagUsage(const Flag& flag, const Command& command);

// The flag usage block of `command`: one line per flag, sorted, the usage
// texts in one column three spaces after the widest name part. Each line
// ends with a newline; "" without flags.
std::string usageBlock(const Command& command, HelpFlag help);

}  // namespace cli

#endif  // BEXIL_CLI_FLAG_SET_H_
