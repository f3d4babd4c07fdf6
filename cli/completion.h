#ifndef BEXIL_CLI_COMPLETION_H_
#define BEXIL_CLI_COMPLETION_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "cli/command.h"

namespace cli {

// The bits of the directive that ends every completion answer.
enum Directive : int {
  kDirectiveError = 1,
  kDirectiveNoSpace = 2,
  kDirectiveNoFileComp = 4,
  kDirectiveFilterFileExt = 8,
  kDirectiveFilterDirs = 16,
  kDirectiveKeepOrder = 32,
};

// How many directive bits there are; a directive with a higher bit set is
// not one.
inline constexpr int kDirectiveBitCount = 6;

// The environment variable prefix of the layer itself, for the settings that
// apply to every program built on it.
inline constexpr std::string_view kLayerEnvPrefix = "CMDLINE";

// Candidates that begin with this are messages for the user, not words.
inline constexpr std::string_view kActiveHelpMarker = "_activeHelp_ ";

// The `completion` command, with one child per shell (bash, zsh, fish and
// powershell), each printing its completion script. A program lists it
// among the root's children.
extern const Command kCompletionCommand;

// The completion script of `shell` ("bash", "zsh", "fish" or "powershell") for the
// program `program`. The script asks the program itself for candidates by
// running `program REQUEST words...`, REQUEST being "__complete", or
// "__completeNoDesc" when `descriptions` is false.
std::string completionScript(std::string_view shell, std::string_view program, bool descriptions);

// "ShellCompDirectiveNoFileComp" and the like, joined by ", ".
std::string directiveNames(int directive);

// NAME_SUFFIX upper-cased, with every character other than A-Z, 0-9 and "_"
// made "_".
std::string envVarName(std::string_view name, std::string_view suffix);

}  // namespace cli

#endif  // BEXIL_CLI_COMPLETION_H_
