/*
 * Runs the arguments through the command tree and exits 0, or 1 on a failed status.
 */
#include <vector>

#include "base/arguments.h"
#include "base/output.h"
#include "cli/execute.h"
#include "cmd/bexil/command_tree.h"
#include "cmd/bexil/startup.h"

int main(int argc, char** argv) {
  // Without a home directory the process ends here, even for `help`.
  const cli::ProgramState state = cmd::startUp();
  const std::vector<std::string> args = base::commandLineArguments(argc, argv);
  if (base::Status s = cli::executeRoot(cmd::bexilRoot(), args, state); !s.ok()) {
    base::writeErr(s.text() + "\n");
    return 1;
  }
  return 0;
}
