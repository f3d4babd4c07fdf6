/*
 * Returns the fish script's text, one comment line naming the program.
 */
#include "cli/completion_scripts.h"

namespace cli {

std::string fishCompletionScript(std::string_view program, bool descriptions) {
  (void)descriptions;
  return "# fish completion for " + std::string(program) + "\n";
}

}  // namespace cli
