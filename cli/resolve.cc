/*
 * Walks an argument list down the command tree and words the error for a name the root refuses.
 * Each turn of resolve finds a word with firstWordAt, matches it with findChild and moves on
 * through takeWord, until no word is left or no child matches. The views in a Resolution point
 * into the caller's text, which must outlive it.
 */
#include "cli/resolve.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "base/quote.h"
#include "base/unicode.h"
#include "cli/read_flags.h"

namespace cli {
namespace {

// Suggestions go as far as two edits away.
constexpr size_t kSuggestionDistance = 2;

// The child of `command` that `word` names.
const Command* findChild(const Command& command, std::string_view word) {
  for (const Command* child : command.children)
    if (child->name() == word) return child;
  return nullptr;
}

}  // namespace

std::optional<size_t> firstWordAt(const Command& command, std::span<const std::string_view> args) {
  const FlagReadout words = readFlags(command, args, FlagReading::kLookup);
  if (words.positionals.empty()) return std::nullopt;
  return words.positionals.front();
}

Resolution takeWord(Resolution from, size_t at, const Command& reached) {
  from.calledAs = from.args[at];
  // calledAs is read before this erase moves later words down. Flags ahead of the word stay:
  // taking index 2 from "-t Milk add -d Shop" leaves "-t Milk -d Shop".
  from.args.erase(from.args.begin() + static_cast<std::ptrdiff_t>(at));
  from.path.push_back(&reached);
  return from;
}

Resolution resolve(const Command& root, std::span<const std::string_view> args) {
  Resolution r{.path = {&root}, .calledAs = {}, .args = {args.begin(), args.end()}};
  for (;;) {
    const Command& current = *r.path.back();
    // Searched again on each turn, since the command just reached has its own flags and the erase
    // has shifted the indices.
    const std::optional<size_t> at = firstWordAt(current, r.args);
    if (!at) break;
    const Command* child = findChild(current, r.args[*at]);
    if (child == nullptr) {
      // Only the root refuses a word: below it, words are arguments.
      if (r.path.size() == 1 && current.argRule == ArgRule::kAny && !current.children.empty()) {
        r.unknownWord = r.args[*at];
      }
      break;
    }
    r = takeWord(std::move(r), *at, *child);
  }
  return r;
}

base::Status unknownCommandError(const Command& root, std::string_view word) {
  return base::Status::Error("unknown command " + base::quote(word) + " for " +
                             base::quote(root.name()) + suggestCommands(root, word));
}

std::string suggestCommands(const Command& command, std::string_view word) {
  const std::string lowerWord = base::toLower(word);
  std::string block;
  for (const Command* child : command.children) {
    if (!child->isAvailable()) continue;
    const std::string lowerName = base::toLower(child->name());
    // The prefix test catches unfinished names: "comp" is 6 edits from "completion" yet suggests
    // it.
    if (editDistance(lowerWord, lowerName) <= kSuggestionDistance ||
        lowerName.starts_with(lowerWord))
      block += "\t" + std::string(child->name()) + "\n";
  }
  return block.empty() ? block : "\n\nDid you mean this?\n" + block;
}

size_t editDistance(std::string_view a, std::string_view b) {
  // One row of the table is enough: row[j] is the distance from the bytes of `a` read so far to
  // the first j of `b`. For "ad" and "add" it goes 0 1 2 3, then 1 0 1 2, then 2 1 0 1, giving 1.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Kept before the overwrite, because the next column needs it as its diagonal.
      const size_t above = row[j];
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace cli
