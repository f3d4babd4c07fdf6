#include "cli/help.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/output.h"
#include "base/quote.h"
#include "cli/completion.h"
#include "cli/resolve.h"

namespace cli {
namespace {

// Command lists pad names to at least this width.
constexpr size_t kMinNameWidth = 11;

// The command that `words` name as a help topic, or nullptr when they name
// none. The completion request is no topic: it exists for the scripts alone.
Command* findTopic(Command& root, const std::vector<std::string>& words) {
  Resolution r = findCommand(root, words);
  if (!r.error.ok() || r.command->role == CommandRole::kCompletionRequest) return nullptr;
  return r.command;
}

base::Status runHelp(Command& help, const std::vector<std::string>& words) {
  Command& root = *help.parent;
  Command* topic = findTopic(root, words);
  if (topic == nullptr) {
    base::writeErr("Unknown help topic " + base::quoteWordList(words) + "\n" + usageText(root));
    return base::Status::OK();
  }
  topic->addHelpFlag();
  return base::writeOut(helpText(*topic));
}

// Offers the children of the command that the words so far name.
Completions completeHelp(Command& help, const std::vector<std::string>& words,
                         std::string_view toComplete) {
  Completions out{.candidates = {}, .directive = kDirectiveNoFileComp};
  const Command* topic = findTopic(*help.parent, words);
  if (topic == nullptr) return out;
  for (const Command* child : topic->listedChildren())
    if (child->name().starts_with(toComplete))
      out.candidates.push_back(std::string(child->name()) + "\t" + child->summary);
  return out;
}

}  // namespace

std::string usageText(const Command& command) {
  std::string text = "Usage:";
  if (command.handler != nullptr) text += "\n  " + command.useLine();
  const bool listChildren = command.hasAvailableChildren();
  if (listChildren) {
    text += "\n  " + command.path() + " [command]";
    // Hidden commands and help count towards the width; the completion
    // request, which only its own invocations use, does not.
    size_t width = kMinNameWidth;
    for (const Command* child : command.children)
      if (child->role != CommandRole::kCompletionRequest)
        width = std::max(width, child->name().size());
    text += "\n\nAvailable Commands:";
    for (const Command* child : command.listedChildren()) {
      std::string name(child->name());
      name.resize(std::max(width, name.size()), ' ');
      text += "\n  " + name + " " + child->summary;
    }
  }
  if (!command.flags.empty()) {
    text += "\n\nFlags:\n";
    text += base::trimTrailingAsciiSpace(command.flags.usageBlock());
  }
  if (listChildren)
    text +=
        "\n\nUse \"" + command.path() + " [command] --help\" for more information about a command.";
  text += "\n";
  return text;
}

std::string helpText(const Command& command) {
  std::string text(base::trimTrailingAsciiSpace(command.description.empty() ? command.summary
                                                                            : command.description));
  if (!text.empty()) text += "\n\n";
  if (command.handler != nullptr || !command.children.empty()) text += usageText(command);
  return text;
}

Command makeHelpCommand(const Command& root) {
  Command help;
  help.use = "help [command]";
  help.summary = "Help about any command";
  help.description = "Help provides help for any command in the application.\nSimply type " +
                     std::string(root.name()) + " help [path to command] for full details.";
  help.handler = runHelp;
  help.completeArgs = completeHelp;
  help.role = CommandRole::kHelp;
  return help;
}

}  // namespace cli
