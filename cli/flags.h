#ifndef BEXIL_CLI_FLAGS_H_
#define BEXIL_CLI_FLAGS_H_

#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Command;

// The value kinds a flag can hold.
enum class FlagKind { kString, kInt, kBool };

// One flag of a command: its names, its text for help and the kind of its
// value. A constant: the values given on a command line live in that line's
// ParsedLine. Every default is the kind's zero ("", 0, false).
struct Flag {
  std::string_view name = {};  // long name, matched exactly
  char shorthand = 0;          // one byte, or 0 for none
  std::string_view usage = {};
  FlagKind kind = FlagKind::kString;
  bool required = false;  // the command refuses to run unless given

  // Boolean flags may stand without a value, which then means "true".
  bool takesNoValue() const { return kind == FlagKind::kBool; }
  // "-t, --title", or "--title" for a flag without shorthand: how help and
  // messages name the flag.
  std::string names() const;
};

// The help flag "--help"/"-h", which the layer gives every command that has
// no flag "help" of its own. It is no entry of any command's table: only a
// parse for running a command knows it (FlagReading::kParse), so command
// lookup, which must take "-h NAME" as an unknown flag and its value, can't.
extern const Flag kHelpFlag;

// Whether a listing of a command's flags shows the help flag. It does once
// the layer has taken the command up to run it or to show its help; the
// root's usage under an unknown help topic is shown before that.
enum class HelpFlag { kIncluded, kNotYetAdded };

// The flag of `command` called `name`, the help flag included when `help`
// says so; nullptr when there is none.
const Flag* findFlag(const Command& command, std::string_view name, HelpFlag help);
// The same by shorthand; nullptr for the shorthand 0.
const Flag* findShorthand(const Command& command, char shorthand, HelpFlag help);

// The flags of `command` in ascending byte order of their long names.
std::vector<const Flag*> sortedFlags(const Command& command, HelpFlag help);

// The usage text of `flag` on `command`: the help flag names the command.
std::string flagUsage(const Flag& flag, const Command& command);

// The flag usage block of `command`: one line per flag, sorted, the usage
// texts in one column three spaces after the widest name part. Each line
// ends with a newline; "" without flags.
std::string usageBlock(const Command& command, HelpFlag help);

}  // namespace cli

#endif  // BEXIL_CLI_FLAGS_H_
