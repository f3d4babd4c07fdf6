#include "cli/help.h"

#include <algorithm>

#include "base/output.h"
#include "base/quote.h"
#include "cli/resolve.h"

namespace cli {
namespace {

// Command lists pad names to at least this width.
constexpr size_t kMinNameWidth = 11;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trimRight(std::string s) {
  while (!s.empty() && isSpace(s.back())) s.pop_back();
  return s;
}

Status runHelp(Command& help, const std::vector<std::string>& words) {
  Command& root = *help.parent;
  Resolution r = findCommand(root, words);
  if (!r.error.ok()) {
    writeErr("Unknown help topic " + quoteWordList(words) + "\n" + usageText(root));
    return Status::OK();
  }
  r.command->addHelpFlag();
  (void)writeOut(helpText(*r.command));
  return Status::OK();
}

// Offers the children of the command that the words so far name.
Completions completeHelp(Command& help, const std::vector<std::string>& words,
                         std::string_view toComplete) {
  Completions out{.candidates = {}, .directive = 4};
  Resolution r = findCommand(*help.parent, words);
  if (!r.error.ok()) return out;
  for (const Command* child : r.command->sortedChildren()) {
    if (!child->isAvailable() && !child->isHelpCommand()) continue;
    if (child->name().starts_with(toComplete))
      out.candidates.push_back(std::string(child->name()) + "\t" + child->shortText);
  }
  return out;
}

}  // namespace

std::string usageText(const Command& command) {
  std::string text = "Usage:";
  if (command.handler != nullptr) text += "\n  " + command.useLine();
  const bool listChildren = command.hasAvailableChildren();
  if (listChildren) {
    text += "\n  " + command.path() + " [command]";
    size_t width = kMinNameWidth;
    for (const Command* child : command.children) width = std::max(width, child->name().size());
    text += "\n\nAvailable Commands:";
    for (const Command* child : command.sortedChildren()) {
      if (!child->isAvailable() && child->name() != "help") continue;
      std::string name(child->name());
      name.resize(std::max(width, name.size()), ' ');
      text += "\n  " + name + " " + child->shortText;
    }
  }
  if (!command.flags.empty()) text += "\n\nFlags:\n" + trimRight(command.flags.usageBlock());
  if (listChildren)
    text += "\n\nUse \"" + command.path() + " [command] --help\" for more information about a command.";
  text += "\n";
  return text;
}

std::string helpText(const Command& command) {
  std::string text = trimRight(command.longText.empty() ? command.shortText : command.longText);
  if (!text.empty()) text += "\n\n";
  if (command.handler != nullptr || !command.children.empty()) text += usageText(command);
  return text;
}

Command makeHelpCommand(const Command& root) {
  Command help;
  help.use = "help [command]";
  help.shortText = "Help about any command";
  help.longText = "Help provides help for any command in the application.\nSimply type " +
                  std::string(root.name()) + " help [path to command] for full details.";
  help.handler = runHelp;
  help.completeArgs = completeHelp;
  return help;
}

}  // namespace cli
