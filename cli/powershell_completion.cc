/*
 * Returns a script of one comment line naming the program, whatever `descriptions` says.
 */
#include "cli/completion_scripts.h"

namespace cli {

std::string powershellCompletionScript(std::string_view program, bool descriptions) {
  (void)descriptions;
  return "# powershell completion for " + std::string(program) + "\n";
}

}  // namespace cli
