#ifndef BEXIL_CLI_RESOLVE_H_
#define BEXIL_CLI_RESOLVE_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "cli/command.h"

namespace cli {

// Where resolution of an argument list ended.
struct Resolution {
  Command* command = nullptr;     // the command reached
  std::vector<std::string> args;  // the arguments left for it
  base::Status error;             // the root rule's failure, if any
};

// The positional words of `args` as `command` sees them before its flags are
// parsed: stops at "--", passes over flags together with their values.
std::vector<std::string> scanWords(const Command& command, const std::vector<std::string>& args);

// Follows command names through `args` from `root`, taking each found name
// out of the arguments. Fails (still naming the command reached) when the
// reached command is the root and a word names none of its children:
// "unknown command \"WORD\" for \"ROOT\"" and the suggestion block.
// Callers resolve before they add the help flag to any command on the way
// (see classifyForLookup): "-h" and "--help" then take the next word as
// their value, which is what makes "PROGRAM -h NAME" show the root's help.
Resolution findCommand(Command& root, const std::vector<std::string>& args);

// The "Did you mean this?" block for `word` among the available children of
// `command`, or "" when nothing is close enough.
std::string suggestCommands(const Command& command, std::string_view word);

// The Levenshtein distance between the bytes of `a` and `b`.
size_t editDistance(std::string_view a, std::string_view b);

}  // namespace cli

#endif  // BEXIL_CLI_RESOLVE_H_
