/*
 * Builds a single zsh comment line naming `program`, ended by a newline.
 */
#include "cli/completion_scripts.h"

namespace cli {

std::string zshCompletionScript(std::string_view program, bool descriptions) {
  (void)descriptions;
  return "# zsh completion for " + std::string(program) + "\n";
}

}  // namespace cli
