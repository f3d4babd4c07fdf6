#include "cli/parsed_line.h"

#include "cli/flag_set.h"

namespace cli {

const GivenFlag* ParsedLine::find(const Flag& flag) const {
  for (auto g = given.rbegin(); g != given.rend(); ++g)
    if (g->flag == &flag) return &*g;
  return nullptr;
}

std::string_view ParsedLine::value(TextFlag handle) const {
  const GivenFlag* g = find(handle.flag());
  return g == nullptr ? std::string_view() : g->text;
}

int64_t ParsedLine::value(NumberFlag handle) const {
  const GivenFlag* g = find(handle.flag());
  return g == nullptr ? 0 : g->number;
}

bool ParsedLine::value(TruthFlag handle) const {
  const GivenFlag* g = find(handle.flag());
  return g != nullptr && g->truth;
}

bool ParsedLine::helpGiven() const { return isGiven(helpFlagOf(command())); }

bool ParsedLine::helpAsked() const {
  const GivenFlag* g = find(helpFlagOf(command()));
  return g != nullptr && g->truth;
}

ParsedLine parseLine(const Command& root, std::span<const std::string_view> args) {
  Resolution r = resolve(root, args);
  if (!r.unknownWord.empty()) return unparsedLine(std::move(r));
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

ParsedLine unparsedLine(Resolution resolution) {
  std::vector<std::string_view> words = std::move(resolution.args);
  ParsedLine line = parsedLine(std::move(resolution), {});
  line.positionals = std::move(words);
  return line;
}

}  // namespace cli
