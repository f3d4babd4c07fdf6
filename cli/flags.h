#ifndef BEXIL_CLI_FLAGS_H_
#define BEXIL_CLI_FLAGS_H_

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace cli {

// The value kinds a flag can hold.
enum class FlagKind { kString, kInt, kBool };

// One flag of a command: its names, its text for help, and where its value
// lives. The value is written in place into the program's own variable, so
// handlers read plain variables rather than asking the flag layer.
struct Flag {
  std::string name;    // long name, matched exactly
  char shorthand = 0;  // one byte, or 0 for none
  std::string usage;   // text shown in the flag usage block
  FlagKind kind = FlagKind::kString;
  std::string* stringValue = nullptr;  // storage for kString
  int64_t* intValue = nullptr;         // storage for kInt
  bool* boolValue = nullptr;           // storage for kBool
  bool ownValue = false;               // storage of a flag that owns its value
  std::string defaultText;             // the value's text form when defined
  bool given = false;                  // met on the command line, whatever its value; never cleared
  bool required = false;               // the command refuses to run unless given

  // Boolean flags may stand without a value, which then means "true".
  bool takesNoValue() const { return kind == FlagKind::kBool; }
  // "-t, --title", or "--title" for a flag without shorthand: how help and
  // messages name the flag.
  std::string names() const;
};

// The flags of one command and the positional arguments of its last parse.
// Flags keep their addresses for the set's lifetime (a deque never moves its
// elements), so storage pointers and lookups stay valid.
class FlagSet {
 public:
  // Define flags. The storage receives the default at once. `shorthand` is 0
  // for none. Each returns the new flag, so callers can mark it required.
  Flag& addString(std::string name, char shorthand, std::string* storage, std::string defaultValue,
                  std::string usage);
  Flag& addInt(std::string name, char shorthand, int64_t* storage, int64_t defaultValue,
               std::string usage);
  // A boolean flag, false by default, whose value lives in the flag itself
  // (the help flag, --no-descriptions).
  Flag& addOwnBool(std::string name, char shorthand, std::string usage);

  // Lookups; nullptr when the set has no such flag.
  Flag* find(std::string_view name);
  const Flag* find(std::string_view name) const;
  Flag* findShorthand(char shorthand);
  const Flag* findShorthand(char shorthand) const;

  // The flags in ascending byte order of their long names.
  std::vector<const Flag*> sorted() const;
  bool empty() const { return flags_.empty(); }

  // Parses `args`: flags anywhere, positional arguments in between, "--"
  // ending the flags. Values are stored (the last occurrence wins) and marks
  // set as they are met; the first error ends the parse and is returned
  // with its exact message. The positional list is emptied first; values and
  // marks of an earlier parse are kept.
  base::Status parse(const std::vector<std::string>& args);

  // The positional arguments of the last parse, in order.
  const std::vector<std::string>& args() const { return args_; }
  // Whether the last parse ended at a "--" standing where a flag could (not
  // as a flag's value), so that every argument after it is positional.
  bool endedAtDoubleDash() const { return endedAtDoubleDash_; }

  // The flag usage block: one line per flag, sorted, the usage texts in one
  // column three spaces after the widest name part. Each line ends with a
  // newline.
  std::string usageBlock() const;

 private:
  Flag& add(Flag flag);
  base::Status parseLong(const std::vector<std::string>& args, size_t* i);
  base::Status parseShortGroup(const std::vector<std::string>& args, size_t* i);
  base::Status store(Flag& flag, std::string_view value);

  std::deque<Flag> flags_;
  std::vector<std::string> args_;
  bool endedAtDoubleDash_ = false;
};

// How resolution sees an argument while it looks for command names among
// the arguments, before any flag is parsed. Resolution runs before the help
// flag is added to any command, so "-h" and "--help" are unknown flags here
// and take the next argument as their value: "PROGRAM -h NAME" shows the
// root's help. Adding the help flag earlier would change what resolves.
enum class ArgRole {
  kEnd,           // "--": no more command names after it
  kWord,          // a candidate command name
  kFlagAndValue,  // a flag whose value is the next argument
  kSkip,          // anything else, passed over alone
};

// The role of `arg` as seen by a command with the flags `flags`. A flag that
// the set does not know, the help flag before it is added among them, counts
// as taking a value.
ArgRole classifyForLookup(const FlagSet& flags, std::string_view arg);

}  // namespace cli

#endif  // BEXIL_CLI_FLAGS_H_
