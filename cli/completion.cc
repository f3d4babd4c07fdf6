#include "cli/completion.h"

#include "base/output.h"
#include "cli/completion_scripts.h"

namespace cli {
namespace {

using ScriptMaker = std::string (*)(std::string_view program, bool descriptions);

// The program's name, from a shell command below `completion`.
std::string_view programOf(const Command& shell) {
  const Command* root = &shell;
  while (root->parent != nullptr) root = root->parent;
  return root->name();
}

template <ScriptMaker makeScript>
Status printScript(Command& shell, const std::vector<std::string>&) {
  const bool descriptions = !*shell.flags.find("no-descriptions")->boolValue;
  // Built whole, then written at once, so a shell never sources half a script.
  return writeOut(makeScript(programOf(shell), descriptions));
}

Completions completeNothing(Command&, const std::vector<std::string>&, std::string_view) {
  return {.candidates = {}, .directive = kDirectiveNoFileComp};
}

void makeShellCommand(Command& shell, const std::string& name, Handler handler,
                      std::string longText) {
  shell.use = name;
  shell.summary = "Generate the autocompletion script for " + name;
  shell.description = std::move(longText);
  shell.handler = handler;
  shell.completeArgs = completeNothing;
  shell.argRule = ArgRule::kNone;
  shell.flags.addOwnBool("no-descriptions", 0, "disable completion descriptions");
}

}  // namespace

bool addCompletionCommands(const Command& root, CompletionCommands& c) {
  for (const Command* child : root.children)
    if (child->isCalled("completion")) return false;
  const std::string p(root.name());

  c.completion.use = "completion";
  c.completion.summary = "Generate the autocompletion script for the specified shell";
  c.completion.description = "Generate the autocompletion script for " + p +
                          " for the specified shell.\n"
                          "See each sub-command's help for details on how to use the generated "
                          "script.\n";
  c.completion.argRule = ArgRule::kNone;
  c.completion.completeArgs = completeNothing;

  makeShellCommand(c.bash, "bash", printScript<bashCompletionScript>,
                   "Generate the autocompletion script for the bash shell.\n\n"
                   "This script depends on the 'bash-completion' package.\n"
                   "If it is not installed already, you can install it via your OS's package "
                   "manager.\n\n"
                   "To load completions in your current shell session:\n\n"
                   "\tsource <(" + p + " completion bash)\n\n"
                   "To load completions for every new session, execute once:\n\n"
                   "#### Linux:\n\n"
                   "\t" + p + " completion bash > /etc/bash_completion.d/" + p + "\n\n"
                   "#### macOS:\n\n"
                   "\t" + p + " completion bash > $(brew --prefix)/etc/bash_completion.d/" + p +
                   "\n\n"
                   "You will need to start a new shell for this setup to take effect.\n");
  c.bash.hideFlagsInUseLine = true;

  makeShellCommand(c.zsh, "zsh", printScript<zshCompletionScript>,
                   "Generate the autocompletion script for the zsh shell.\n\n"
                   "If shell completion is not already enabled in your environment you will "
                   "need\n"
                   "to enable it.  You can execute the following once:\n\n"
                   "\techo \"autoload -U compinit; compinit\" >> ~/.zshrc\n\n"
                   "To load completions in your current shell session:\n\n"
                   "\tsource <(" + p + " completion zsh)\n\n"
                   "To load completions for every new session, execute once:\n\n"
                   "#### Linux:\n\n"
                   "\t" + p + " completion zsh > \"${fpath[1]}/_" + p + "\"\n\n"
                   "#### macOS:\n\n"
                   "\t" + p + " completion zsh > $(brew --prefix)/share/zsh/site-functions/_" + p +
                   "\n\n"
                   "You will need to start a new shell for this setup to take effect.\n");

  makeShellCommand(c.fish, "fish", printScript<fishCompletionScript>,
                   "Generate the autocompletion script for the fish shell.\n\n"
                   "To load completions in your current shell session:\n\n"
                   "\t" + p + " completion fish | source\n\n"
                   "To load completions for every new session, execute once:\n\n"
                   "\t" + p + " completion fish > ~/.config/fish/completions/" + p + ".fish\n\n"
                   "You will need to start a new shell for this setup to take effect.\n");

  makeShellCommand(c.powershell, "powershell", printScript<powershellCompletionScript>,
                   "Generate the autocompletion script for powershell.\n\n"
                   "To load completions in your current shell session:\n\n"
                   "\t" + p + " completion powershell | Out-String | Invoke-Expression\n\n"
                   "To load completions for every new session, add the output of the above "
                   "command\n"
                   "to your powershell profile.\n");

  c.completion.addChild(&c.bash);
  c.completion.addChild(&c.zsh);
  c.completion.addChild(&c.fish);
  c.completion.addChild(&c.powershell);
  return true;
}

std::string directiveNames(int directive) {
  if (directive >= 64) return "ERROR: unexpected ShellCompDirective value: " + std::to_string(directive);
  if (directive == 0) return "ShellCompDirectiveDefault";
  static constexpr const char* kNames[] = {
      "ShellCompDirectiveError",         "ShellCompDirectiveNoSpace",
      "ShellCompDirectiveNoFileComp",    "ShellCompDirectiveFilterFileExt",
      "ShellCompDirectiveFilterDirs",    "ShellCompDirectiveKeepOrder",
  };
  std::string names;
  for (int bit = 0; bit < 6; ++bit) {
    if ((directive & (1 << bit)) == 0) continue;
    if (!names.empty()) names += ", ";
    names += kNames[bit];
  }
  return names;
}

std::string envVarName(std::string_view name, std::string_view suffix) {
  std::string var = std::string(name) + "_" + std::string(suffix);
  for (char& ch : var) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    else if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) ch = '_';
  }
  return var;
}

}  // namespace cli
