/*
 * Fills the caller's `builtIns` and links its members under `root`, so `builtIns` must stay in
 * place while the tree is used.
 */
#include "cli/built_in_commands.h"

#include "cli/complete_request.h"
#include "cli/help.h"

namespace cli {

void addBuiltInCommands(Command& root, BuiltInCommands& builtIns) {
  builtIns.help = makeHelpCommand(root);
  root.addChild(&builtIns.help);
  builtIns.request = makeRequestCommand();
  root.addChild(&builtIns.request);
  if (addCompletionCommands(root, builtIns.completion))
    root.addChild(&builtIns.completion.completion);
}

}  // namespace cli
