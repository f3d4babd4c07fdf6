#ifndef BEXIL_CLI_RESOLVE_H_
#define BEXIL_CLI_RESOLVE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "cli/command.h"

namespace cli {

// Where resolution of an argument list ended.
struct Resolution {
  std::vector<const Command*> path = {};    // the root first, the command reached last
  std::string_view calledAs = {};           // the word that selected it; "" at the root
  std::vector<std::string_view> args = {};  // the arguments left for it
  // The first word left at the root when it names none of the root's
  // children, which the root refuses; "" otherwise.
  std::string_view unknownWord = {};
};

// Follows command names through `args` from `root`: each is the first word
// of the arguments read against the flags of the command reached so far
// (firstWordAt), and is taken out of them. Children match by their exact
// name, in their order.
Resolution resolve(const Command& root, std::span<const std::string_view> args);

// Where the first word of `args` stands as `command` sees them, the word
// that may name a child: its flags read by FlagReading::kLookup. nullopt
// when there is none.
std::optional<size_t> firstWordAt(const Command& command, std::span<const std::string_view> args);

// `from` one step on: the word at `at` of its arguments, taken out of them,
// reached the command `reached`.
Resolution takeWord(Resolution from, size_t at, const Command& reached);

// The root rule's error for `word`: "unknown command \"WORD\" for \"ROOT\""
// and the suggestion block.
base::Status unknownCommandError(const Command& root, std::string_view word);

// The "Did you mean this?" block for `word` among the available children of
// `command`, or "" when nothing is close enough.
std::string suggestCommands(const Command& command, std::string_view word);

// The Levenshtein distance between the bytes of `a` and `b`.
size_t editDistance(std::string_view a, std::string_view b);

}  // namespace cli

#endif  // BEXIL_CLI_RESOLVE_H_
