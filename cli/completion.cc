#include "cli/completion.h"

#include "base/output.h"
#include "cli/completion_protocol.h"
#include "cli/completion_templates.h"
#include "cli/parsed_line.h"
#include "cli/script_template.h"

namespace cli {
namespace {

// The description of the `completion` command and of each shell's, filled
// in for the program when shown (see script_template.h).
constexpr ScriptTemplate kCompletionDescription =
    "Generate the autocompletion script for @PROGRAM@ for the specified shell.\n"
    "See each sub-command's help for details on how to use the generated script.\n";
constexpr ScriptTemplate kBashDescription =
    "Generate the autocompletion script for the bash shell.\n\n"
    "This script depends on the 'bash-completion' package.\n"
    "If it is not installed already, you can install it via your OS's package manager.\n\n"
    "To load completions in your current shell session:\n\n"
    "\tsource <(@PROGRAM@ completion bash)\n\n"
    "To load completions for every new session, execute once:\n\n"
    "#### Linux:\n\n"
    "\t@PROGRAM@ completion bash > /etc/bash_completion.d/@PROGRAM@\n\n"
    "#### macOS:\n\n"
    "\t@PROGRAM@ completion bash > $(brew --prefix)/etc/bash_completion.d/@PROGRAM@\n\n"
    "You will need to start a new shell for this setup to take effect.\n";
// zsh looks for a command's completion function in a file named with a leading underscore, hence
// _@PROGRAM@ in both paths.
constexpr ScriptTemplate kZshDescription =
    "Generate the autocompletion script for the zsh shell.\n\n"
    "If shell completion is not already enabled in your environment you will need\n"
    "to enable it.  You can execute the following once:\n\n"
    "\techo \"autoload -U compinit; compinit\" >> ~/.zshrc\n\n"
    "To load completions in your current shell session:\n\n"
    "\tsource <(@PROGRAM@ completion zsh)\n\n"
    "To load completions for every new session, execute once:\n\n"
    "#### Linux:\n\n"
    "\t@PROGRAM@ completion zsh > \"${fpath[1]}/_@PROGRAM@\"\n\n"
    "#### macOS:\n\n"
    "\t@PROGRAM@ completion zsh > $(brew --prefix)/share/zsh/site-functions/_@PROGRAM@\n\n"
    "You will need to start a new shell for this setup to take effect.\n";
constexpr ScriptTemplate kFishDescription =
    "Generate the autocompletion script for the fish shell.\n\n"
    "To load completions in your current shell session:\n\n"
    "\t@PROGRAM@ completion fish | source\n\n"
    "To load completions for every new session, execute once:\n\n"
    "\t@PROGRAM@ completion fish > ~/.config/fish/completions/@PROGRAM@.fish\n\n"
    "You will need to start a new shell for this setup to take effect.\n";
// Out-String joins the output into one string; without it Invoke-Expression would get the script
// line by line.
constexpr ScriptTemplate kPowershellDescription =
    "Generate the autocompletion script for powershell.\n\n"
    "To load completions in your current shell session:\n\n"
    "\t@PROGRAM@ completion powershell | Out-String | Invoke-Expression\n\n"
    "To load completions for every new session, add the output of the above command\n"
    "to your powershell profile.\n";

// The script template of the shell called `name`; nullptr for none. Every
// script runs the program with the typed words as separate arguments and
// evaluates none of them, so nothing typed on the command line is run.
const ScriptTemplate* findScript(std::string_view name) {
  // The names must equal those of the shell commands below, because printScript looks its script
  // up by command name. Static storage keeps the returned pointer valid after the call.
  static constexpr struct {
    std::string_view name;
    ScriptTemplate script;
  } kScripts[] = {
      {"bash", kBashCompletionTemplate},
      {"zsh", kZshCompletionTemplate},
      {"fish", kFishCompletionTemplate},
      {"powershell", kPowershellCompletionTemplate},
  };
  for (const auto& s : kScripts)
    if (s.name == name) return &s.script;
  return nullptr;
}

constexpr Flag kShellFlags[] = {
    {.name = "no-descriptions",
     .usage = "disable completion descriptions",
     .kind = FlagKind::kBool},
};
constexpr TruthFlag kNoDescriptions{kShellFlags, "no-descriptions"};

base::Status printScript(const ParsedLine& line) {
  const bool descriptions = !line.value(kNoDescriptions);
  // Built whole, then written at once, so a shell never sources half a script.
  return base::writeOut(
      completionScript(line.command().name(), line.path.front()->name(), descriptions));
}

// Offers no words and turns file names off. The request code appends these candidates to those it
// already has but takes this directive in place of its own, so the shell names are still suggested
// after "completion".
Completions completeNothing(const ParsedLine&, std::string_view) {
  return {.candidates = {}, .directive = kDirectiveNoFileComp};
}

// One shell's command, which prints its script.
constexpr Command shellCommand(std::string_view use, std::string_view summary,
                               ScriptTemplate description, bool hideFlagsInUseLine) {
  // A Command can't be copied or moved, so it is returned as a braced initialiser and built
  // directly in the constant it defines; returning a named local would not compile.
  return {.use = use,
          .summary = summary,
          .description = description,
          .handler = printScript,
          .completeArgs = completeNothing,
          .argRule = ArgRule::kNone,
          .hideFlagsInUseLine = hideFlagsInUseLine,
          .flags = kShellFlags};
}

// Only bash keeps "[flags]" out of its use line, though it takes the same flag as the others.
constexpr Command kBash =
    shellCommand("bash", "Generate the autocompletion script for bash", kBashDescription, true);
constexpr Command kZsh =
    shellCommand("zsh", "Generate the autocompletion script for zsh", kZshDescription, false);
constexpr Command kFish =
    shellCommand("fish", "Generate the autocompletion script for fish", kFishDescription, false);
constexpr Command kPowershell =
    shellCommand("powershell", "Generate the autocompletion script for powershell",
                 kPowershellDescription, false);
constexpr const Command* kShells[] = {&kBash, &kZsh, &kFish, &kPowershell};

}  // namespace

// With no handler, running it prints its help. The extern declaration in the header gives this
// constant external linkage, which constexpr alone would not.
constexpr Command kCompletionCommand{
    .use = "completion",
    .summary = "Generate the autocompletion script for the specified shell",
    .description = kCompletionDescription,
    .completeArgs = completeNothing,
    .argRule = ArgRule::kNone,
    .children = kShells,
};

std::string completionScript(std::string_view shell, std::string_view program, bool descriptions) {
  const ScriptTemplate* script = findScript(shell);
  // An unknown shell yields an empty string, not an error.
  return script == nullptr ? std::string() : fillScriptTemplate(*script, program, descriptions);
}

}  // namespace cli
