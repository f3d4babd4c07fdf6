// The whole command line in-process: the input's bytes are the arguments
// after the program name, each ended by a NUL byte (the last one may go
// without), run over the program's real
// command tree: resolution, flags, help, error reports, the completion
// scripts and the completion request. A line that reaches a to-do command
// is parsed but not run, so that nothing opens a database: the command line
// must never accept one while one of its required flags is missing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli/completion.h"
#include "cli/execute.h"
#include "cli/help.h"
#include "cli/parsed_line.h"
#include "cmd/bexil/startup.h"
#include "fuzz/fuzz_options.h"

namespace fuzz {
namespace {

// The program's own commands are the root's children that the layer did
// not bring.
bool reachesTodoCommand(const cli::ParsedLine& line) {
  const cli::Command* c = &line.command();
  return line.unknownWord.empty() && line.path.size() == 2 && c != &cli::kHelpCommand &&
         c != &cli::kCompletionCommand;
}

void requireGivenFlags(const cli::ParsedLine& line) {
  const bool accepted = line.error.ok() && !line.helpAsked() && cli::checkArguments(line).ok();
  if (!accepted) return;
  for (const cli::Flag& flag : line.command().flags)
    if (flag.required && !line.isGiven(flag)) std::abort();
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
  const std::vector<std::string_view> words(args.begin(), args.end());
  const cli::ParsedLine line = cli::parseLine(cmd::bexilRoot(), words);
  if (fuzz::reachesTodoCommand(line)) {
    fuzz::requireGivenFlags(line);
    return 0;
  }
  // main repeats a failure's text on a line of its own: it can't be empty.
  if (base::Status s = cli::executeRoot(cmd::bexilRoot(), args); !s.ok() && s.text().empty())
    std::abort();
  return 0;
}
