/*
 * Turns a command line into one ParsedLine in two steps: parseLine resolves the command and reads
 * the remaining arguments against its flags, then parsedLine merges both results. The lookups by
 * name scan the recorded occurrences, so a repeated flag is settled at lookup, not while reading.
 */
#include "cli/parsed_line.h"

#include "cli/complete_request.h"

namespace cli {

const GivenFlag* ParsedLine::find(std::string_view name) const {
  // Searching from the back makes the last occurrence win: "-t Milk -t Bread" yields "Bread".
  for (auto g = given.rbegin(); g != given.rend(); ++g)
    if (g->flag->name == name) return &*g;
  return nullptr;
}

std::string_view ParsedLine::text(std::string_view name) const {
  const GivenFlag* g = find(name);
  return g == nullptr ? std::string_view() : g->text;
}

// Also 0 for a given flag of another kind, since only integer flags fill the number.
int64_t ParsedLine::number(std::string_view name) const {
  const GivenFlag* g = find(name);
  return g == nullptr ? 0 : g->number;
}

bool ParsedLine::truth(std::string_view name) const {
  const GivenFlag* g = find(name);
  return g != nullptr && g->truth;
}

ParsedLine parseLine(const Command& root, std::span<const std::string_view> args) {
  Resolution r = resolve(root, args);
  // The request's words are what the scripts typed, flags and all; a line
  // that the root refused has no flags to parse.
  if (!r.unknownWord.empty() || r.path.back() == &kRequestCommand) {
    // Taken out before `r` is moved away. The empty readout holds no positions, so parsedLine
    // never indexes the emptied list.
    std::vector<std::string_view> words = std::move(r.args);
    ParsedLine line = parsedLine(std::move(r), {});
    line.positionals = std::move(words);
    return line;
  }
  FlagReadout read = readFlags(*r.path.back(), r.args, FlagReading::kParse);
  return parsedLine(std::move(r), std::move(read));
}

// `read` must come from `resolution.args`, because its positionals are indexes into that list.
ParsedLine parsedLine(Resolution resolution, FlagReadout read) {
  ParsedLine line{.path = std::move(resolution.path),
                  .calledAs = resolution.calledAs,
                  .unknownWord = resolution.unknownWord,
                  .given = std::move(read.given),
                  .positionals = {},
                  .endedAtDoubleDash = read.endedAtDoubleDash,
                  .error = std::move(read.error)};
  line.positionals.reserve(read.positionals.size());
  for (size_t at : read.positionals) line.positionals.push_back(resolution.args[at]);
  return line;
}

}  // namespace cli
