#include "cli/completion.h"

#include <iterator>

#include "base/output.h"
#include "cli/completion_templates.h"
#include "cli/script_template.h"

namespace cli {
namespace {

// One shell that completion scripts exist for: what its `completion` child
// is called, the script it prints and the description its help opens with,
// both templates filled in for the program (see script_template.h).
struct Shell {
  std::string_view name;
  ScriptTemplate script;
  ScriptTemplate description;
  bool hideFlagsInUseLine;
};

// The shells, in the order of the `completion` command's children. Every
// script runs the program with the typed words as separate arguments and
// evaluates none of them, so nothing typed on the command line is run.
constexpr Shell kShells[] = {
    {"bash", kBashCompletionTemplate,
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
     "You will need to start a new shell for this setup to take effect.\n",
     true},
    {"zsh", kZshCompletionTemplate,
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
     "You will need to start a new shell for this setup to take effect.\n",
     false},
    {"fish", kFishCompletionTemplate,
     "Generate the autocompletion script for the fish shell.\n\n"
     "To load completions in your current shell session:\n\n"
     "\t@PROGRAM@ completion fish | source\n\n"
     "To load completions for every new session, execute once:\n\n"
     "\t@PROGRAM@ completion fish > ~/.config/fish/completions/@PROGRAM@.fish\n\n"
     "You will need to start a new shell for this setup to take effect.\n",
     false},
    {"powershell", kPowershellCompletionTemplate,
     "Generate the autocompletion script for powershell.\n\n"
     "To load completions in your current shell session:\n\n"
     "\t@PROGRAM@ completion powershell | Out-String | Invoke-Expression\n\n"
     "To load completions for every new session, add the output of the above command\n"
     "to your powershell profile.\n",
     false},
};
static_assert(std::size(kShells) == kCompletionShellCount);

constexpr ScriptTemplate kCompletionDescription =
    "Generate the autocompletion script for @PROGRAM@ for the specified shell.\n"
    "See each sub-command's help for details on how to use the generated script.\n";

// The program's name, from a shell command below `completion`.
std::string_view programOf(const Command& shell) {
  const Command* root = &shell;
  while (root->parent != nullptr) root = root->parent;
  return root->name();
}

const Shell* findShell(std::string_view name) {
  for (const Shell& shell : kShells)
    if (shell.name == name) return &shell;
  return nullptr;
}

base::Status printScript(Command& shell, const std::vector<std::string>&) {
  const bool descriptions = !*shell.flags.find("no-descriptions")->boolValue;
  // Built whole, then written at once, so a shell never sources half a script.
  return base::writeOut(completionScript(shell.name(), programOf(shell), descriptions));
}

Completions completeNothing(Command&, const std::vector<std::string>&, std::string_view) {
  return {.candidates = {}, .directive = kDirectiveNoFileComp};
}

}  // namespace

std::string completionScript(std::string_view shell, std::string_view program, bool descriptions) {
  const Shell* found = findShell(shell);
  return found == nullptr ? std::string()
                          : fillScriptTemplate(found->script, program, descriptions);
}

bool addCompletionCommands(const Command& root, CompletionCommands& c) {
  for (const Command* child : root.children)
    if (child->isCalled("completion")) return false;
  const std::string_view program = root.name();

  c.completion.use = "completion";
  c.completion.summary = "Generate the autocompletion script for the specified shell";
  c.completion.description = fillScriptTemplate(kCompletionDescription, program, true);
  c.completion.argRule = ArgRule::kNone;
  c.completion.completeArgs = completeNothing;

  for (size_t i = 0; i < kCompletionShellCount; ++i) {
    const Shell& shell = kShells[i];
    Command& command = c.shells[i];
    command.use = std::string(shell.name);
    command.summary = "Generate the autocompletion script for " + command.use;
    command.description = fillScriptTemplate(shell.description, program, true);
    command.handler = printScript;
    command.completeArgs = completeNothing;
    command.argRule = ArgRule::kNone;
    command.hideFlagsInUseLine = shell.hideFlagsInUseLine;
    command.flags.addOwnBool("no-descriptions", 0, "disable completion descriptions");
    c.completion.addChild(&command);
  }
  return true;
}

std::string directiveNames(int directive) {
  if (directive >= (1 << kDirectiveBitCount))
    return "ERROR: unexpected ShellCompDirective value: " + std::to_string(directive);
  if (directive == 0) return "ShellCompDirectiveDefault";
  static constexpr const char* kNames[kDirectiveBitCount] = {
      "ShellCompDirectiveError",      "ShellCompDirectiveNoSpace",
      "ShellCompDirectiveNoFileComp", "ShellCompDirectiveFilterFileExt",
      "ShellCompDirectiveFilterDirs", "ShellCompDirectiveKeepOrder",
  };
  std::string names;
  for (int bit = 0; bit < kDirectiveBitCount; ++bit) {
    if ((directive & (1 << bit)) == 0) continue;
    if (!names.empty()) names += ", ";
    names += kNames[bit];
  }
  return names;
}

std::string envVarName(std::string_view name, std::string_view suffix) {
  std::string var = std::string(name) + "_" + std::string(suffix);
  for (char& ch : var) {
    if (ch >= 'a' && ch <= 'z')
      ch = static_cast<char>(ch - 'a' + 'A');
    else if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'))
      ch = '_';
  }
  return var;
}

}  // namespace cli
