#include "cli/command.h"

#include <algorithm>

namespace cli {

std::string_view Command::name() const {
  std::string_view u = use;
  return u.substr(0, u.find(' '));
}

bool Command::isCalled(std::string_view word) const {
  return name() == word || std::find(aliases.begin(), aliases.end(), word) != aliases.end();
}

void Command::addChild(Command* child) {
  child->parent = this;
  children.push_back(child);
}

std::vector<const Command*> Command::listedChildren() const {
  std::vector<const Command*> listed;
  listed.reserve(children.size());
  for (const Command* child : children)
    if (child->isAvailable() || child->isHelpCommand()) listed.push_back(child);
  std::sort(listed.begin(), listed.end(),
            [](const Command* a, const Command* b) { return a->name() < b->name(); });
  return listed;
}

std::string Command::path() const {
  if (parent == nullptr) return std::string(name());
  return parent->path() + " " + std::string(name());
}

std::string Command::useLine() const {
  std::string line = parent != nullptr ? parent->path() + " " + use : use;
  if (!flags.empty() && !hideFlagsInUseLine && line.find("[flags]") == std::string::npos)
    line += " [flags]";
  return line;
}

bool Command::isHelpCommand() const { return role == CommandRole::kHelp; }

bool Command::hasAvailableChildren() const {
  return std::any_of(children.begin(), children.end(),
                     [](const Command* c) { return c->isAvailable(); });
}

bool Command::isAvailable() const {
  if (hidden || role != CommandRole::kOrdinary) return false;
  return handler != nullptr || hasAvailableChildren();
}

void Command::addHelpFlag() {
  if (flags.find("help") != nullptr) return;
  flags.addOwnBool("help", 'h', "help for " + std::string(name()));
}

bool Command::helpRequested() const {
  const Flag* help = flags.find("help");
  return help != nullptr && help->kind == FlagKind::kBool && *help->boolValue;
}

}  // namespace cli
