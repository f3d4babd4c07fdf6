// The whole command line in-process: the input's bytes are the arguments
// after the program name, each ended by a NUL byte (the last one may go
// without), run over the program's real
// command tree: resolution, flags, help, error reports, the completion
// scripts and the completion request. The to-do handlers are replaced by a
// check, so that nothing opens a database: the command line must never run
// a handler while one of its required flags is missing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli/execute.h"
#include "cmd/bexil/startup.h"
#include "fuzz/fuzz_options.h"

namespace fuzz {
namespace {

base::Status requireGivenFlags(cli::Command& command, const std::vector<std::string>&) {
  for (const cli::Flag* flag : command.flags.sorted()) {
    if (flag->required && !flag->given) std::abort();
  }
  return base::Status::OK();
}

// "a\0\0b" is {"a", "", "b"}; "" is no argument and "\0" one empty one.
std::vector<std::string> arguments(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(current));
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(std::move(current));
  return args;
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::discardOutputOfTarget(argc, argv);
  // The completion request appends to this file when it is set.
  unsetenv("BASH_COMP_DEBUG_FILE");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> args = fuzz::arguments(data, size);
  cmd::CommandTree tree;
  cmd::buildCommandTree(tree);
  for (cli::Command* command : {&tree.addCmd, &tree.listCmd, &tree.completeCmd, &tree.removeCmd})
    command->handler = fuzz::requireGivenFlags;
  // main repeats a failure's text on a line of its own: it can't be empty.
  if (base::Status s = cli::executeRoot(tree.rootCmd, args); !s.ok() && s.text().empty())
    std::abort();
  return 0;
}
