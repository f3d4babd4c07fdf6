/*
 * Builds the bash script text: one comment line naming the program.
 */
#include "cli/completion_scripts.h"

namespace cli {

std::string bashCompletionScript(std::string_view program, bool descriptions) {
  (void)descriptions;
  return "# bash completion for " + std::string(program) + "\n";
}

}  // namespace cli
