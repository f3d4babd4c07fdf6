#ifndef BEXIL_CLI_PARSED_LINE_H_
#define BEXIL_CLI_PARSED_LINE_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "cli/command.h"
#include "cli/flags.h"
#include "cli/read_flags.h"
#include "cli/resolve.h"

namespace cli {

// One command line, read once: the command it reaches, the word that named
// it, the flags given with their values and the positional arguments. Every
// step of an invocation (the run sequence, help, the completion request)
// reads this value; the views point into the caller's arguments, which must
// outlive it.
struct ParsedLine {
  std::vector<const Command*> path;  // the root first, the command reached last
  std::string_view calledAs;         // the word that selected the command; "" at the root
  // A root word that names none of the root's children: the line then
  // reaches the root, and its flags are not parsed.
  std::string_view unknownWord;

  std::vector<GivenFlag> given;  // in the order met
  std::vector<std::string_view> positionals;
  bool endedAtDoubleDash = false;  // as in FlagReadout
  base::Status error;              // the flag parse's error
  // What executeRoot was handed for the handlers; null on a line parsed
  // outside a run.
  const ProgramState* program = nullptr;

  const Command& command() const { return *path.back(); }
  // The last occurrence of `flag` (a record of the command's flags or the
  // help flag); nullptr when it was not given.
  const GivenFlag* find(const Flag& flag) const;
  bool isGiven(const Flag& flag) const { return find(flag) != nullptr; }
  // The value of the flag that `handle` names, its kind's zero when it was
  // not given.
  std::string_view value(TextFlag handle) const;
  int64_t value(NumberFlag handle) const;
  bool value(TruthFlag handle) const;
  // Whether the command's help flag (helpFlagOf) was given at all, even as
  // false, and whether it was given true.
  bool helpGiven() const;
  bool helpAsked() const;
};

// Resolves `args` from `root` (resolve.h) and parses the flags of the
// command reached: the value that the rest of an invocation reads. A line
// that the root refused is left unparsed.
ParsedLine parseLine(const Command& root, std::span<const std::string_view> args);

// The line that `resolution` and the reading `read` of its arguments make.
ParsedLine parsedLine(Resolution resolution, FlagReadout read);

// The line of `resolution` with all its arguments as positionals, unparsed:
// for a line that the root refused, and for a command that reads its words
// itself.
ParsedLine unparsedLine(Resolution resolution);

}  // namespace cli

#endif  // BEXIL_CLI_PARSED_LINE_H_
