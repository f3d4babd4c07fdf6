#ifndef BEXIL_TESTS_SUPPORT_EXPECTED_TEXTS_H_
#define BEXIL_TESTS_SUPPORT_EXPECTED_TEXTS_H_

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/command_table.h"
#include "tests/support/listing.h"

// The help, usage and report texts the program must print, byte for byte,
// written out once so that every end-to-end table compares against the same
// bytes.

namespace tests::expected {

// The root's long description: its second and third lines start with two
// TAB characters.
inline const std::string kRootDescription =
    "Bexil is a CLI application for managing your tasks.\n"
    "\t\tIt provides simple commands to add, list, complete, and remove todos.\n"
    "\t\tAll data is stored locally in a SQLite database.\n";

// The root's list of commands: each name padded to the longest (at least
// 11 columns), a blank, the summary.
inline std::string rootCommandList() {
  size_t width = 11;
  for (const ListedCommand& c : rootCommands()) width = std::max(width, c.name.size());
  std::string text = "Available Commands:\n";
  for (const ListedCommand& c : rootCommands())
    text += "  " + c.name + std::string(width - c.name.size() + 1, ' ') + c.summary + "\n";
  return text;
}

// The root's usage as printed by the help command for an unknown topic: the
// root has no help flag yet, so there is no "Flags:" block.
inline const std::string kRootUsageWithoutFlags =
    "Usage:\n  bexil [command]\n\n" + rootCommandList() +
    "\nUse \"bexil [command] --help\" for more information about a command.\n";

inline const std::string kRootUsage =
    "Usage:\n  bexil [command]\n\n" + rootCommandList() +
    "\nFlags:\n  -h, --help   help for bexil\n"
    "\nUse \"bexil [command] --help\" for more information about a command.\n";

inline const std::string kRootHelp = kRootDescription + "\n" + kRootUsage;

// The "Flags:" block of `command`'s usage: its flags in the list and the
// help flag, by long name, each usage three columns after the longest names.
inline std::string flagsBlock(const std::string& command) {
  struct Line {
    std::string longName, names, usage;
  };
  std::vector<Line> lines = {{"help", "-h, --help", "help for " + command}};
  for (const ListedFlag& f : flagsOf(command)) {
    lines.push_back({f.name,
                     "-" + f.shorthand + ", --" + f.name + (f.type.empty() ? "" : " " + f.type),
                     f.usage});
  }
  std::sort(lines.begin(), lines.end(),
            [](const Line& a, const Line& b) { return a.longName < b.longName; });
  size_t width = 0;
  for (const Line& line : lines) width = std::max(width, line.names.size());
  std::string text = "Flags:\n";
  for (const Line& line : lines)
    text += "  " + line.names + std::string(width - line.names.size() + 3, ' ') + line.usage + "\n";
  return text;
}

// The usage of one of the program's commands, which takes flags and no
// command of its own.
inline std::string commandUsage(const std::string& command) {
  return "Usage:\n  bexil " + command + " [flags]\n\n" + flagsBlock(command);
}

// The help of one of the program's commands: its summary, then its usage.
inline std::string commandHelp(const std::string& command) {
  std::string summary;
  for (const ListedCommand& c : rootCommands()) {
    if (c.name == command) summary = c.summary;
  }
  return summary + "\n\n" + commandUsage(command);
}

inline const std::string kAddUsage = commandUsage("add");
inline const std::string kAddHelp = commandHelp("add");
inline const std::string kCompleteUsage = commandUsage("complete");
inline const std::string kCompleteHelp = commandHelp("complete");
inline const std::string kRemoveUsage = commandUsage("remove");
inline const std::string kRemoveHelp = commandHelp("remove");
inline const std::string kListUsage = commandUsage("list");
inline const std::string kListHelp = commandHelp("list");

inline const std::string kHelpHelp = R"(Help provides help for any command in the application.
Simply type bexil help [path to command] for full details.

Usage:
  bexil help [command] [flags]

Flags:
  -h, --help   help for help
)";

inline const std::string kCompletionUsage = R"(Usage:
  bexil completion [command]

Available Commands:
  bash        Generate the autocompletion script for bash
  fish        Generate the autocompletion script for fish
  powershell  Generate the autocompletion script for powershell
  zsh         Generate the autocompletion script for zsh

Flags:
  -h, --help   help for completion

Use "bexil completion [command] --help" for more information about a command.
)";

// The long description loses its trailing newline before the empty line.
inline const std::string kCompletionHelp =
    "Generate the autocompletion script for bexil for the specified shell.\n"
    "See each sub-command's help for details on how to use the generated script.\n\n" +
    kCompletionUsage;

// The usage of a shell command; only `bash` keeps "[flags]" out of its use line.
inline std::string shellUsage(const std::string& shell) {
  const std::string useLine = "bexil completion " + shell + (shell == "bash" ? "" : " [flags]");
  const std::string helpLine = "  -h, --help              help for " + shell + "\n";
  return "Usage:\n  " + useLine + "\n\nFlags:\n" + helpLine +
         "      --no-descriptions   disable completion descriptions\n";
}

inline const std::string kBashHelp =
    "Generate the autocompletion script for the bash shell.\n\n"
    "This script depends on the 'bash-completion' package.\n"
    "If it is not installed already, you can install it via your OS's package manager.\n\n"
    "To load completions in your current shell session:\n\n"
    "\tsource <(bexil completion bash)\n\n"
    "To load completions for every new session, execute once:\n\n"
    "#### Linux:\n\n"
    "\tbexil completion bash > /etc/bash_completion.d/bexil\n\n"
    "#### macOS:\n\n"
    "\tbexil completion bash > $(brew --prefix)/etc/bash_completion.d/bexil\n\n"
    "You will need to start a new shell for this setup to take effect.\n\n" +
    shellUsage("bash");

inline const std::string kZshHelp =
    "Generate the autocompletion script for the zsh shell.\n\n"
    "If shell completion is not already enabled in your environment you will need\n"
    "to enable it.  You can execute the following once:\n\n"
    "\techo \"autoload -U compinit; compinit\" >> ~/.zshrc\n\n"
    "To load completions in your current shell session:\n\n"
    "\tsource <(bexil completion zsh)\n\n"
    "To load completions for every new session, execute once:\n\n"
    "#### Linux:\n\n"
    "\tbexil completion zsh > \"${fpath[1]}/_bexil\"\n\n"
    "#### macOS:\n\n"
    "\tbexil completion zsh > $(brew --prefix)/share/zsh/site-functions/_bexil\n\n"
    "You will need to start a new shell for this setup to take effect.\n\n" +
    shellUsage("zsh");

inline const std::string kFishHelp =
    "Generate the autocompletion script for the fish shell.\n\n"
    "To load completions in your current shell session:\n\n"
    "\tbexil completion fish | source\n\n"
    "To load completions for every new session, execute once:\n\n"
    "\tbexil completion fish > ~/.config/fish/completions/bexil.fish\n\n"
    "You will need to start a new shell for this setup to take effect.\n\n" +
    shellUsage("fish");

inline const std::string kPowershellHelp =
    "Generate the autocompletion script for powershell.\n\n"
    "To load completions in your current shell session:\n\n"
    "\tbexil completion powershell | Out-String | Invoke-Expression\n\n"
    "To load completions for every new session, add the output of the above command\n"
    "to your powershell profile.\n\n" +
    shellUsage("powershell");

inline const std::string kRequestUsage = R"(Usage:
  bexil __complete [command-line]

Flags:
  -h, --help   help for __complete
)";

// The listing of an empty table.
inline const std::string kEmptyList = listing({}, {});

// What the help command reports for words that name no command.
inline std::string unknownHelpTopic(const std::string& quotedWords) {
  return "Unknown help topic [" + quotedWords + "]\n" + kRootUsageWithoutFlags;
}

// The report of an error in the run sequence of a command (bad flag, missing
// required flag, refused argument): the "Error:" line, the command's usage
// and an empty line, then the entry's repetition of the bare text.
inline std::string runError(const std::string& message, const std::string& usage) {
  return "Error: " + message + "\n" + usage + "\n" + message + "\n";
}

// The report of an argument list that resolves to no command: a hint
// instead of the usage text.
inline std::string resolutionError(const std::string& message) {
  return "Error: " + message + "\nRun 'bexil --help' for usage.\n" + message + "\n";
}

// The text of an unknown command at the root, with the suggestion block for
// the names suggested (none: no block).
inline std::string unknownCommand(const std::string& word,
                                  const std::vector<std::string>& suggested = {}) {
  std::string text = "unknown command \"" + word + "\" for \"bexil\"";
  if (suggested.empty()) return text;
  text += "\n\nDid you mean this?\n";
  for (const std::string& name : suggested) text += "\t" + name + "\n";
  return text;
}

}  // namespace tests::expected

#endif  // BEXIL_TESTS_SUPPORT_EXPECTED_TEXTS_H_
