#include "cli/flag_set.h"

#include <algorithm>

namespace cli {
namespace {

// Spaces between the widest name part of a usage block and the usage texts.
constexpr size_t kUsageGap = 3;

bool hasOwnHelpFlag(const Command& command) {
  return std::any_of(command.flags.begin(), command.flags.end(),
                     [](const Flag& f) { return f.name == kHelpFlag.name; });
}

bool withHelpFlag(const Command& command, HelpFlag help) {
  return help == HelpFlag::kIncluded && !hasOwnHelpFlag(command);
}

}  // namespace

const Flag* findFlag(const Command& command, std::string_view name, HelpFlag help) {
  for (const Flag& f : command.flags)
    if (f.name == name) return &f;
  return withHelpFlag(command, help) && name == kHelpFlag.name ? &kHelpFlag : nullptr;
}

const Flag* findShorthand(const Command& command, char shorthand, HelpFlag help) {
  if (shorthand == 0) return nullptr;
  for (const Flag& f : command.flags)
    if (f.shorthand == shorthand) return &f;
  return withHelpFlag(command, help) && shorthand == kHelpFlag.shorthand ? &kHelpFlag : nullptr;
}

const Flag& helpFlagOf(const Command& command) {
  return *findFlag(command, kHelpFlag.name, HelpFlag::kIncluded);
}

std::vector<const Flag*> sortedFlags(const Command& command, HelpFlag help) {
  std::vector<const Flag*> out;
  out.reserve(command.flags.size() + 1);
  for (const Flag& f : command.flags) out.push_back(&f);
  if (withHelpFlag(command, help)) out.push_back(&kHelpFlag);
  std::sort(out.begin(), out.end(), [](const Flag* a, const Flag* b) { return a->name < b->name; });
  return out;
}

std::string flagUsage(const Flag& flag, const Command& command) {
  std::string usage(flag.usage);
  if (&flag == &kHelpFlag) usage += command.name();
  return usage;
}

std::string usageBlock(const Command& command, HelpFlag help) {
  const std::vector<const Flag*> flags = sortedFlags(command, help);
  std::vector<std::string> names;
  std::vector<std::string> usages;
  size_t width = 0;
  for (const Flag* f : flags) {
    // Long names line up whether or not a shorthand stands before them.
    std::string name = (f->shorthand != 0 ? "  " : "      ") + f->names();
    // A back-quoted word in the usage text names the value; otherwise the
    // kind's name does, except for booleans, which take none.
    std::string usage = flagUsage(*f, command);
    std::string valueName;
    const size_t open = usage.find('`');
    const size_t close = open == std::string::npos ? open : usage.find('`', open + 1);
    if (close != std::string::npos) {
      valueName = usage.substr(open + 1, close - open - 1);
      usage = usage.substr(0, open) + valueName + usage.substr(close + 1);
    } else if (f->kind == FlagKind::kString) {
      valueName = "string";
    } else if (f->kind == FlagKind::kInt) {
      valueName = "int";
    }
    if (!valueName.empty()) name += " " + valueName;
    width = std::max(width, name.size());
    names.push_back(std::move(name));
    usages.push_back(std::move(usage));
  }
  std::string block;
  const size_t column = width + kUsageGap;
  const std::string indent(column, ' ');
  for (size_t k = 0; k < names.size(); ++k) {
    block += names[k];
    block.append(column - names[k].size(), ' ');
    for (char c : usages[k]) {
      block += c;
      if (c == '\n') block += indent;
    }
    block += '\n';
  }
  return block;
}

}  // namespace cli
