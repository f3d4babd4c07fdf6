/*
 * Answers questions about a command tree and builds the path and usage texts shown for it. Names
 * are cut from `use` and availability is worked out through the children on each call, so neither
 * is stored separately.
 */
#include "cli/command.h"

#include <algorithm>

namespace cli {

// Without a space, find returns npos and substr keeps all of `use`; "add [name]" gives "add".
std::string_view Command::name() const { return use.substr(0, use.find(' ')); }

std::vector<const Command*> Command::listedChildren() const {
  std::vector<const Command*> listed;
  listed.reserve(children.size());
  for (const Command* child : children)
    if (child->isAvailable() || child->isHelp) listed.push_back(child);
  std::sort(listed.begin(), listed.end(),
            [](const Command* a, const Command* b) { return a->name() < b->name(); });
  return listed;
}

bool Command::hasAvailableChildren() const {
  return std::any_of(children.begin(), children.end(),
                     [](const Command* c) { return c->isAvailable(); });
}

// The help test comes first, so a help command's handler never makes its parent count as
// available.
bool Command::isAvailable() const {
  if (isHelp) return false;
  return handler != nullptr || hasAvailableChildren();
}

std::string commandPath(CommandPath path) {
  std::string text;
  for (const Command* command : path) {
    if (!text.empty()) text += ' ';
    text += command->name();
  }
  return text;
}

std::string useLine(CommandPath path, HelpFlag help) {
  const Command& command = *path.back();
  // Ancestors appear by name only, the last command by its whole `use`; `path` must not be empty.
  std::string line = commandPath(path.first(path.size() - 1));
  if (!line.empty()) line += ' ';
  line += command.use;
  const bool hasFlags = !command.flags.empty() || help == HelpFlag::kIncluded;
  if (hasFlags && !command.hideFlagsInUseLine && line.find("[flags]") == std::string::npos)
    line += " [flags]";
  return line;
}

}  // namespace cli
