#ifndef BEXIL_CLI_COMMAND_H_
#define BEXIL_CLI_COMMAND_H_

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/status.h"
#include "cli/flags.h"
#include "cli/script_template.h"

namespace cli {

struct Command;
struct ParsedLine;

// What the program found out before its command line was read (where its
// files are, say), handed to its handlers untouched. The layer only passes
// it on, so the program that builds the tree defines it.
struct ProgramState;

// The commands from the root down to one of them, the root first. Commands
// know only their children, so whatever needs a command's parents (its path,
// its use line, the program's name) is handed the path that reached it.
using CommandPath = std::span<const Command* const>;

// What a command does once the command line has accepted it, given the line
// as parsed. Program handlers end the process themselves on failure and
// return OK; the layer's own commands may return an error to be reported.
using Handler = base::Status (*)(const ParsedLine& line);

// Candidates for completing one word: "word" or "word\tdescription" each,
// and the directive bits that tell the script what to do with them.
struct Completions {
  std::vector<std::string> candidates;
  int directive = 0;
};
// Candidates for the argument `toComplete` of the command `line` reached,
// for the layer's own commands that know their arguments.
using ArgCompleter = Completions (*)(const ParsedLine& line, std::string_view toComplete);

// Which positional arguments a command accepts.
enum class ArgRule {
  kAny,   // any number, handed to the handler
  kNone,  // none: a word is reported as an unknown command
};

// Keeps a record where it was defined. Commands are known by their address
// (the help command, a handler's own command), so a copy would be a command
// that no path leads to.
struct Pinned {
  constexpr Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};

// One command of the tree: its texts, its flags, what runs it and its
// children. Records are constants, defined by the program and by the layer
// for its own commands, so building the tree costs nothing at start-up and
// no invocation can leave a mark in it: everything one invocation learns
// lives in its ParsedLine.
struct Command {
  std::string_view use = {};      // name pattern: the first word is the name
  std::string_view summary = {};  // one line, for command lists
  // Opens the help text; the summary when empty. The layer's own commands
  // name the program in theirs as @PROGRAM@.
  ScriptTemplate description = "";
  Handler handler = nullptr;  // none: the command shows its help
  ArgCompleter completeArgs = nullptr;
  ArgRule argRule = ArgRule::kAny;
  bool hideFlagsInUseLine = false;
  // The help command: listed among the commands of its parent, but never
  // suggested and not counted as a command the parent makes available.
  bool isHelp = false;
  // The command's own flags; the layer adds the help flag when it parses.
  std::span<const Flag> flags = {};
  std::span<const Command* const> children = {};  // in the order resolution tries them
  [[no_unique_address]] Pinned pinned = {};

  // The first word of `use`.
  std::string_view name() const;
  // The children that command lists show (the available ones and the help
  // command), in ascending byte order of their names.
  std::vector<const Command*> listedChildren() const;
  // Shown in listings and suggested: not the help command, and runnable or
  // with an available child of its own.
  bool isAvailable() const;
  bool hasAvailableChildren() const;
};
static_assert(!std::is_copy_constructible_v<Command> && !std::is_copy_assignable_v<Command>,
              "commands are known by their address");

// The names along `path` joined by spaces: "bexil completion bash".
std::string commandPath(CommandPath path);

// The usage line of the last command of `path`: "PARENT-PATH USE [flags]",
// without " [flags]" when the command has no flags or keeps them out of the
// line.
std::string useLine(CommandPath path, HelpFlag help);

}  // namespace cli

#endif  // BEXIL_CLI_COMMAND_H_
