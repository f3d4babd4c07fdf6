#ifndef BEXIL_CLI_COMMAND_H_
#define BEXIL_CLI_COMMAND_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "cli/flags.h"

namespace cli {

struct Command;

// What a command does once the command line has accepted it: given the
// command and its positional arguments. Program handlers end the process
// themselves on failure and return OK; the layer's own commands may return
// an error to be reported.
using Handler = base::Status (*)(Command& command, const std::vector<std::string>& args);

// Candidates for completing the argument `toComplete` of `command`, for the
// layer's own commands that know their arguments.
struct Completions {
  std::vector<std::string> candidates;  // "word" or "word\tdescription"
  int directive = 0;
};
using ArgCompleter = Completions (*)(Command& command, const std::vector<std::string>& args,
                                     std::string_view toComplete);

// Which positional arguments a command accepts.
enum class ArgRule {
  kAny,         // any number, handed to the handler
  kNone,        // none: a word is reported as an unknown command
  kAtLeastOne,  // one or more
};

// What a command is to the layer: an ordinary one, or one of the two
// commands of its own that listings treat apart, known by what they are
// rather than by their names.
enum class CommandRole {
  kOrdinary,
  // The help command: listed among the commands of its parent, but never
  // suggested and not counted as a command the parent makes available.
  kHelp,
  // The completion request, which the scripts run: hidden from every
  // listing, suggestion and completion, not counted in the width of command
  // lists, and no help topic.
  kCompletionRequest,
};

// One command of the tree: its texts, its flags, what runs it, and its place
// in the tree. Records are made by the program (and by the layer for its own
// commands) and live for the whole invocation; the tree links them by
// pointer, so a record is never copied or moved once linked.
struct Command {
  std::string use;          // name pattern: the first word is the name
  std::string summary;      // one line, for command lists
  std::string description;  // opens the help text; the summary when empty
  std::vector<std::string> aliases;
  Handler handler = nullptr;
  ArgCompleter completeArgs = nullptr;
  ArgRule argRule = ArgRule::kAny;
  bool hidden = false;
  bool disableFlagParsing = false;
  bool hideFlagsInUseLine = false;
  CommandRole role = CommandRole::kOrdinary;
  FlagSet flags;

  Command* parent = nullptr;
  std::vector<Command*> children;  // in the order they were attached
  std::string calledAs;            // the word that selected it, set by resolution

  // The first word of `use`.
  std::string_view name() const;
  // Whether `word` is the name or one of the aliases.
  bool isCalled(std::string_view word) const;
  // Attaches `child` as the last child, while the tree is built.
  void addChild(Command* child);
  // The children that command lists show (the available ones and the help
  // command), in ascending byte order of their names.
  std::vector<const Command*> listedChildren() const;
  // The root's name and the names down to this command, joined by spaces.
  std::string path() const;
  // The usage line: "PARENT-PATH USE [flags]", without " [flags]" when the
  // command has no flags or keeps them out of the line.
  std::string useLine() const;
  // Whether the command is its parent's help command.
  bool isHelpCommand() const;
  // Shown in listings and suggested: not hidden, an ordinary command (not the
  // help command or the completion request), and runnable or with an
  // available child of its own.
  bool isAvailable() const;
  bool hasAvailableChildren() const;
  // Adds the help flag "--help"/"-h" unless the command has a flag "help".
  // Only once the command has been resolved: resolution must see "-h" and
  // "--help" as unknown flags that take a value, so that "PROGRAM -h NAME"
  // shows the root's help rather than that of the command NAME.
  void addHelpFlag();
  // The help flag's value; false when the command has none.
  bool helpRequested() const;
};

}  // namespace cli

#endif  // BEXIL_CLI_COMMAND_H_
