#include "fuzz/spelled_line.h"

#include <string_view>
#include <utility>

#include "cli/flag_set.h"

namespace fuzz {
namespace {

// Values worth trying more often than random bytes give them.
constexpr const char* kValues[] = {"true", "false", "0",  "1",  "T", "f",  "0x1F",  "-5", "1_000",
                                   "",     "-",     "--", "-x", "=", "=x", "est.x", "add"};

std::string chooseValue(const cli::Flag& flag, FuzzedDataProvider& choices) {
  if (flag.takesNoValue() && choices.ConsumeBool()) return "true";
  if (choices.ConsumeBool()) return choices.PickValueInArray(kValues);
  if (flag.kind == cli::FlagKind::kInt && choices.ConsumeBool())
    return std::to_string(choices.ConsumeIntegral<int64_t>());
  return choices.ConsumeRandomLengthString(12);
}

// The ways of writing one flag and its value.
enum class Form {
  kLongAttached,   // --name=V, which any value may take
  kLongSeparate,   // --name V
  kShortSeparate,  // -s V
  kShortAttached,  // -sV
  kShortEquals,    // -s=V
  kLongBare,       // --name, a boolean meaning true
  kShortBare,      // -s, likewise
};

// Whether `form` writes `o` as it means. A boolean takes no separate value,
// and only "true" bare. "-sV" needs a value that the short syntax does not
// read otherwise: not empty, not "=" followed by more, and not making the
// group "test.", which the reader ignores. "-s=V" needs a value after "=".
bool fits(Form form, const Occurrence& o) {
  const cli::Flag& f = *o.flag;
  const bool shorthand = f.shorthand != 0;
  switch (form) {
    case Form::kLongAttached:
      return true;
    case Form::kLongSeparate:
      return !f.takesNoValue();
    case Form::kShortSeparate:
      return shorthand && !f.takesNoValue();
    case Form::kShortAttached: {
      const std::string group = std::string(1, f.shorthand) + o.value;
      return shorthand && !f.takesNoValue() && !o.value.empty() &&
             !(o.value[0] == '=' && o.value.size() > 1) && !group.starts_with("test.");
    }
    case Form::kShortEquals:
      return shorthand && !o.value.empty();
    case Form::kLongBare:
      return f.takesNoValue() && o.value == "true";
    case Form::kShortBare:
      return shorthand && f.takesNoValue() && o.value == "true";
  }
  return false;
}

std::vector<std::string> written(Form form, const Occurrence& o) {
  const std::string name = "--" + std::string(o.flag->name);
  const std::string letter = std::string("-") + o.flag->shorthand;
  switch (form) {
    case Form::kLongAttached:
      return {name + "=" + o.value};
    case Form::kLongSeparate:
      return {name, o.value};
    case Form::kShortSeparate:
      return {letter, o.value};
    case Form::kShortAttached:
      return {letter + o.value};
    case Form::kShortEquals:
      return {letter + "=" + o.value};
    case Form::kLongBare:
      return {name};
    case Form::kShortBare:
      return {letter};
  }
  return {};
}

// Whether the first of `args` is a short flag ("-s...") that a bare
// shorthand boolean can be put in front of.
bool joinable(const std::vector<std::string>& args) {
  return args.front().size() >= 2 && args.front()[0] == '-' && args.front()[1] != '-';
}

// Whether `item` is a bare shorthand boolean of `command`: "-h".
bool bareShortBoolean(const std::vector<std::string>& item, const cli::Command& command) {
  if (item.size() != 1 || item.front().size() != 2 || item.front()[0] != '-') return false;
  const cli::Flag* flag = cli::findShorthand(command, item.front()[1], cli::HelpFlag::kIncluded);
  return flag != nullptr && flag->takesNoValue();
}

// Whether command lookup passes over `item` (a flag as written) without
// taking a word of it or the argument after it for its value, at each
// command of `path` from `from` on: each of them reads it before it finds
// its command word, and the last before it finds nothing or an argument.
// Written with "=", or as a group of three bytes or more, a flag stands
// alone; written alone it takes the next argument, unless the command
// knows it as a boolean.
bool passedOver(const std::vector<std::string>& item, const std::vector<const cli::Command*>& path,
                size_t from) {
  const std::string& arg = item.front();
  if (item.size() == 1 && (arg.find('=') != std::string::npos || (arg[1] != '-' && arg.size() > 2)))
    return true;
  for (size_t k = from; k < path.size(); ++k) {
    const cli::Flag* known =
        arg[1] == '-'
            ? cli::findFlag(*path[k], std::string_view(arg).substr(2), cli::HelpFlag::kNotYetAdded)
            : cli::findShorthand(*path[k], arg[1], cli::HelpFlag::kNotYetAdded);
    const bool boolean = known != nullptr && known->takesNoValue();
    // Alone (a bare boolean) it must be known as one; with its value after
    // it, it must not.
    if (boolean != (item.size() == 1)) return false;
  }
  return true;
}

// A word that command lookup takes for a command name: resolution would
// read it as one at a command with children.
bool lookupWord(std::string_view arg) { return !arg.empty() && arg[0] != '-'; }

}  // namespace

MeantLine chooseLine(const cli::Command& root, FuzzedDataProvider& choices) {
  MeantLine line{.path = {&root}, .flags = {}, .positionals = {}};
  for (;;) {
    const auto children = line.path.back()->children;
    const size_t pick = choices.ConsumeIntegralInRange<size_t>(0, children.size());
    if (pick == 0) break;
    line.path.push_back(children[pick - 1]);
  }
  const std::vector<const cli::Flag*> flags =
      cli::sortedFlags(*line.path.back(), cli::HelpFlag::kIncluded);
  for (size_t n = choices.ConsumeIntegralInRange<size_t>(0, 4); n > 0; --n) {
    const cli::Flag* flag = flags[choices.ConsumeIntegralInRange<size_t>(0, flags.size() - 1)];
    line.flags.push_back({flag, chooseValue(*flag, choices)});
  }
  for (size_t n = choices.ConsumeIntegralInRange<size_t>(0, 3); n > 0; --n)
    line.positionals.push_back(choices.ConsumeBool() ? choices.PickValueInArray(kValues)
                                                     : choices.ConsumeRandomLengthString(8));
  return line;
}

std::vector<std::string> spell(const MeantLine& line, FuzzedDataProvider& choices) {
  const cli::Command& command = *line.path.back();
  // At a command with children, command lookup reads the arguments too: a
  // word there would name a child, so words follow "--"; and a bare flag
  // that lookup does not know as a boolean (the help flag) would take the
  // "--" for its value, so none stands right before it.
  const bool looksUpWords = !command.children.empty();
  // The positionals from `split` on follow "--": every one from the first
  // that can't stand among flags, or from a point chosen freely.
  size_t split = line.positionals.size();
  for (size_t k = 0; k < line.positionals.size() && split == line.positionals.size(); ++k) {
    const std::string& p = line.positionals[k];
    if ((p.size() >= 2 && p[0] == '-') || (looksUpWords && lookupWord(p))) split = k;
  }
  if (choices.ConsumeBool()) split = choices.ConsumeIntegralInRange<size_t>(0, split);
  const bool doubleDash = split < line.positionals.size() || choices.ConsumeBool();

  std::vector<std::vector<std::string>> spelled;
  for (const Occurrence& o : line.flags) {
    Form form = static_cast<Form>(choices.ConsumeIntegralInRange<int>(0, 6));
    if (!fits(form, o)) form = Form::kLongAttached;
    spelled.push_back(written(form, o));
  }

  // The first flags may stand before the command words, each before one
  // of them (in their order) where lookup passes over it.
  std::vector<std::string> args;
  const size_t depth = line.path.size() - 1;
  size_t next = 0;
  for (size_t word = 0; word < depth; ++word) {
    while (next < spelled.size() && choices.ConsumeBool() &&
           passedOver(spelled[next], line.path, word)) {
      args.insert(args.end(), spelled[next].begin(), spelled[next].end());
      ++next;
    }
    args.emplace_back(line.path[word + 1]->name());
  }

  // The other flags and the positionals before `split`, interleaved in
  // their orders.
  std::vector<std::vector<std::string>> items;
  size_t nextPositional = 0;
  for (; next < spelled.size(); ++next) {
    while (nextPositional < split && choices.ConsumeBool())
      items.push_back({line.positionals[nextPositional++]});
    // A bare shorthand boolean before a short flag may share its argument.
    if (!items.empty() && bareShortBoolean(items.back(), command) && joinable(spelled[next]) &&
        choices.ConsumeBool()) {
      spelled[next].front() = items.back().front() + spelled[next].front().substr(1);
      items.pop_back();
    }
    items.push_back(std::move(spelled[next]));
  }
  while (nextPositional < split) items.push_back({line.positionals[nextPositional++]});

  for (const auto& item : items) args.insert(args.end(), item.begin(), item.end());
  if (doubleDash) {
    if (looksUpWords && !items.empty() && items.back().size() == 1 &&
        items.back().front()[0] == '-' && items.back().front().find('=') == std::string::npos) {
      // The last item is a bare flag or a group of them: lookup must not
      // take the "--" for its value. Written with "=true" it stands alone.
      const std::string& bare = items.back().front();
      if (bare.size() == 2 || bare[1] == '-') args.back() += "=true";
    }
    args.emplace_back("--");
    for (size_t k = split; k < line.positionals.size(); ++k) args.push_back(line.positionals[k]);
  }
  return args;
}

}  // namespace fuzz
