#include "cli/resolve.h"

#include <algorithm>
#include <numeric>

#include "base/quote.h"
#include "base/unicode.h"

namespace cli {
namespace {

// Suggestions go as far as two edits away.
constexpr size_t kSuggestionDistance = 2;

// Removes the first argument that is `word` standing as a command name (not
// a flag's value, not after "--").
void removeWord(const Command& command, std::vector<std::string>& args, std::string_view word) {
  for (size_t i = 0; i < args.size(); ++i) {
    switch (classifyForLookup(command.flags, args[i])) {
      case ArgRole::kEnd:
        return;
      case ArgRole::kFlagAndValue:
        ++i;
        break;
      case ArgRole::kWord:
        if (args[i] == word) {
          args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
        break;
      case ArgRole::kSkip:
        break;
    }
  }
}

Command* findChild(const Command& command, std::string_view word) {
  for (Command* child : command.children)
    if (child->isCalled(word)) return child;
  return nullptr;
}

}  // namespace

std::vector<std::string> scanWords(const Command& command, const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    switch (classifyForLookup(command.flags, args[i])) {
      case ArgRole::kEnd:
        return words;
      case ArgRole::kFlagAndValue:
        ++i;
        break;
      case ArgRole::kWord:
        words.push_back(args[i]);
        break;
      case ArgRole::kSkip:
        break;
    }
  }
  return words;
}

Resolution findCommand(Command& root, const std::vector<std::string>& args) {
  Resolution r{&root, args, base::Status::OK()};
  for (;;) {
    std::vector<std::string> words = scanWords(*r.command, r.args);
    if (words.empty()) break;
    Command* child = findChild(*r.command, words.front());
    if (child == nullptr) break;
    child->calledAs = words.front();
    removeWord(*r.command, r.args, words.front());
    r.command = child;
  }
  Command& c = *r.command;
  if (c.parent == nullptr && c.argRule == ArgRule::kAny && !c.children.empty()) {
    std::vector<std::string> words = scanWords(c, r.args);
    if (!words.empty())
      r.error = base::Status::Error("unknown command " + base::quote(words.front()) + " for " +
                                    base::quote(c.path()) + suggestCommands(c, words.front()));
  }
  return r;
}

std::string suggestCommands(const Command& command, std::string_view word) {
  const std::string lowerWord = base::toLower(word);
  std::string block;
  for (const Command* child : command.children) {
    if (!child->isAvailable()) continue;
    const std::string lowerName = base::toLower(child->name());
    if (editDistance(lowerWord, lowerName) <= kSuggestionDistance ||
        lowerName.starts_with(lowerWord))
      block += "\t" + std::string(child->name()) + "\n";
  }
  return block.empty() ? block : "\n\nDid you mean this?\n" + block;
}

size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace cli
