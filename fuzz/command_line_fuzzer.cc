// The whole command line in-process, over the program's real command tree.
// Each input is used twice:
//
// - Its bytes are the arguments after the program name, each ended by a NUL
//   byte (the last one may go without): resolution, flags, help, error
//   reports, the completion scripts and the completion request run on
//   them. A line that reaches a to-do command is parsed but not run, so
//   that nothing opens a database.
// - Its bytes choose a line by its meaning (a command, its flags with their
//   values, positionals; spelled_line.h), spelled in two of the ways that
//   must mean the same. Both spellings must parse alike: the same command,
//   flags, values and positionals, or the same error; and, without an
//   error, what the line means.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/completion.h"
#include "cli/execute.h"
#include "cli/help.h"
#include "cli/parsed_line.h"
#include "cmd/bexil/command_tree.h"
#include "cmd/bexil/startup.h"
#include "fuzz/fuzz_options.h"
#include "fuzz/spelled_line.h"

namespace fuzz {
namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The program's own commands are the root's children that the layer did
// not bring.
bool reachesTodoCommand(const cli::ParsedLine& line) {
  const cli::Command* c = &line.command();
  return line.unknownWord.empty() && line.path.size() == 2 && c != &cli::kHelpCommand &&
         c != &cli::kCompletionCommand;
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

void runWhole(const std::vector<std::string>& args) {
  const std::vector<std::string_view> words(args.begin(), args.end());
  if (reachesTodoCommand(cli::parseLine(cmd::bexilRoot(), words))) return;
  // main repeats a failure's text on a line of its own: it can't be empty.
  // No to-do command runs, so no database is named.
  const base::Status s = cli::executeRoot(cmd::bexilRoot(), args, cli::ProgramState{});
  check(s.ok() || !s.text().empty());
}

bool sameFlags(const std::vector<cli::GivenFlag>& a, const std::vector<cli::GivenFlag>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].flag != b[k].flag || a[k].text != b[k].text || a[k].number != b[k].number ||
        a[k].truth != b[k].truth)
      return false;
  return true;
}

// What a spelling of `meant` parses to, checked against what it means when
// the parse succeeds.
struct Parse {
  std::vector<std::string> args;
  cli::ParsedLine line;
  base::Status accepted;  // the checks of the run sequence, when the parse succeeds
};

Parse parseSpelling(const MeantLine& meant, FuzzedDataProvider& choices) {
  Parse p{.args = spell(meant, choices), .line = {}, .accepted = {}};
  const std::vector<std::string_view> words(p.args.begin(), p.args.end());
  p.line = cli::parseLine(cmd::bexilRoot(), words);
  check(p.line.path == meant.path && p.line.unknownWord.empty());
  if (!p.line.error.ok()) return p;
  p.accepted = cli::checkArguments(p.line);
  check(p.line.given.size() == meant.flags.size());
  for (size_t k = 0; k < meant.flags.size(); ++k)
    check(p.line.given[k].flag == meant.flags[k].flag &&
          p.line.given[k].text == meant.flags[k].value);
  check(p.line.positionals.size() == meant.positionals.size());
  for (size_t k = 0; k < meant.positionals.size(); ++k)
    check(p.line.positionals[k] == meant.positionals[k]);
  return p;
}

void compareSpellings(FuzzedDataProvider& choices) {
  const MeantLine meant = chooseLine(cmd::bexilRoot(), choices);
  const Parse a = parseSpelling(meant, choices);
  const Parse b = parseSpelling(meant, choices);
  check(a.line.calledAs == b.line.calledAs);
  check(a.line.error.ok() == b.line.error.ok() && a.line.error.text() == b.line.error.text());
  // A parse that fails stops at the same flag, whatever stood around it.
  check(sameFlags(a.line.given, b.line.given));
  check(a.accepted.ok() == b.accepted.ok() && a.accepted.text() == b.accepted.text());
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
  fuzz::runWhole(fuzz::arguments(data, size));
  FuzzedDataProvider choices(data, size);
  fuzz::compareSpellings(choices);
  return 0;
}
