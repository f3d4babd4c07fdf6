#ifndef BEXIL_FUZZ_SPELLED_LINE_H_
#define BEXIL_FUZZ_SPELLED_LINE_H_

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/flags.h"

namespace fuzz {

// One flag given on a line, as the line means it: the flag and its value as
// text. A boolean given bare means the value "true".
struct Occurrence {
  const cli::Flag* flag;
  std::string value;
};

// A command line by its meaning rather than its spelling: the command it
// reaches, the flags given in their order and the positional arguments in
// theirs. Many argument lists spell one such line; they must all parse alike.
struct MeantLine {
  std::vector<const cli::Command*> path;  // the root first
  std::vector<Occurrence> flags;
  std::vector<std::string> positionals;
};

// A line over the tree of `root` chosen by the fuzzer's bytes: any command,
// any of its flags (the help flag too) with any values, any positionals.
MeantLine chooseLine(const cli::Command& root, FuzzedDataProvider& choices);

// The arguments after the program name that spell `line`, in a way chosen
// by `choices` among the ways that must mean the same: "--title X",
// "--title=X", "-t X", "-tX", "-t=X", a bare boolean or one given a value,
// shorthand booleans grouped with the flag after them ("-ht X"), flags
// before, between or after the positionals, "--" before positionals, and
// flags before the command words where command lookup passes over them
// ("-t X add").
std::vector<std::string> spell(const MeantLine& line, FuzzedDataProvider& choices);

}  // namespace fuzz

#endif  // BEXIL_FUZZ_SPELLED_LINE_H_
