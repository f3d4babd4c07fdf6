#ifndef BEXIL_CLI_COMPLETION_H_
#define BEXIL_CLI_COMPLETION_H_

#include <array>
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

// How many shells have a completion script: bash, zsh, fish and powershell.
inline constexpr size_t kCompletionShellCount = 4;

// The `completion` command and one command per shell, which print the
// completion scripts. Part of the layer's own commands, which live in the
// program's command tree for exactly one invocation.
struct CompletionCommands {
  Command completion;
  std::array<Command, kCompletionShellCount> shells;  // in the order above
};

// The completion script of `shell` ("bash", "zsh", "fish" or "powershell") for the
// program `program`. The script asks the program itself for candidates by
// running `program REQUEST words...`, REQUEST being "__complete", or
// "__completeNoDesc" when `descriptions` is false.
std::string completionScript(std::string_view shell, std::string_view program, bool descriptions);

// Fills `commands` for the program `root` unless `root` already has a child
// called "completion"; returns whether it did. The caller attaches
// `commands.completion` to the root.
bool addCompletionCommands(const Command& root, CompletionCommands& commands);

// "ShellCompDirectiveNoFileComp" and the like, joined by ", ".
std::string directiveNames(int directive);

// NAME_SUFFIX upper-cased, with every character other than A-Z, 0-9 and "_"
// made "_".
std::string envVarName(std::string_view name, std::string_view suffix);

}  // namespace cli

#endif  // BEXIL_CLI_COMPLETION_H_
