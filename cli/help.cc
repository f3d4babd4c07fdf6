#include "cli/help.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/output.h"
#include "base/quote.h"
#include "cli/completion_protocol.h"
#include "cli/flag_set.h"
#include "cli/parsed_line.h"
#include "cli/resolve.h"

namespace cli {
namespace {

// Command lists pad names to at least this width.
constexpr size_t kMinNameWidth = 11;

// The path to the command that `words` name as a help topic; empty when
// they name none.
std::vector<const Command*> findTopic(const Command& root,
                                      std::span<const std::string_view> words) {
  Resolution r = resolve(root, words);
  if (!r.unknownWord.empty()) return {};
  return std::move(r.path);
}

base::Status runHelp(const ParsedLine& line) {
  const Command& root = *line.path.front();
  const std::vector<const Command*> topic = findTopic(root, line.positionals);
  if (topic.empty()) {
    std::vector<std::string> words(line.positionals.begin(), line.positionals.end());
    base::writeErr("Unknown help topic " + base::quoteWordList(words) + "\n" +
                   usageText(CommandPath(line.path).first(1), HelpFlag::kNotYetAdded));
    return base::Status::OK();
  }
  return base::writeOut(helpText(topic));
}

// Offers the children of the command that the words so far name.
Completions completeHelp(const ParsedLine& line, std::string_view toComplete) {
  Completions out{.candidates = {}, .directive = kDirectiveNoFileComp};
  const std::vector<const Command*> topic = findTopic(*line.path.front(), line.positionals);
  if (topic.empty()) return out;
  for (const Command* child : topic.back()->listedChildren())
    if (child->name().starts_with(toComplete))
      out.candidates.push_back(std::string(child->name()) + "\t" + std::string(child->summary));
  return out;
}

}  // namespace

constexpr Command kHelpCommand{
    .use = "help [command]",
    .summary = "Help about any command",
    .description =
        "Help provides help for any command in the application.\n"
        "Simply type @PROGRAM@ help [path to command] for full details.",
    .handler = runHelp,
    .completeArgs = completeHelp,
    .isHelp = true,
};

std::string usageText(CommandPath path, HelpFlag help) {
  const Command& command = *path.back();
  // Built by appending: the help text is what `PROGRAM --help` spends its
  // time on.
  std::string text = "Usage:";
  text.reserve(1024);
  if (command.handler != nullptr) text.append("\n  ").append(useLine(path, help));
  const bool listChildren = command.hasAvailableChildren();
  const std::string pathText = listChildren ? commandPath(path) : std::string();
  if (listChildren) {
    text.append("\n  ").append(pathText).append(" [command]");
    // The help command counts towards the width.
    size_t width = kMinNameWidth;
    for (const Command* child : command.children) width = std::max(width, child->name().size());
    text += "\n\nAvailable Commands:";
    for (const Command* child : command.listedChildren()) {
      const std::string_view name = child->name();
      text.append("\n  ").append(name).append(std::max(width, name.size()) - name.size() + 1, ' ');
      text.append(child->summary);
    }
  }
  const std::string flags = usageBlock(command, help);
  if (!flags.empty()) text.append("\n\nFlags:\n").append(base::trimTrailingAsciiSpace(flags));
  if (listChildren)
    text.append("\n\nUse \"")
        .append(pathText)
        .append(" [command] --help\" for more information about a command.");
  text += "\n";
  return text;
}

std::string helpText(CommandPath path) {
  const Command& command = *path.back();
  const std::string description =
      command.description.text().empty()
          ? std::string(command.summary)
          : fillScriptTemplate(command.description, path.front()->name(), true);
  std::string text(base::trimTrailingAsciiSpace(description));
  if (!text.empty()) text += "\n\n";
  if (command.handler != nullptr || !command.children.empty())
    text += usageText(path, HelpFlag::kIncluded);
  return text;
}

}  // namespace cli
