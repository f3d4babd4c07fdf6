#ifndef BEXIL_CLI_FLAGS_H_
#define BEXIL_CLI_FLAGS_H_

#include <span>
#include <string>
#include <string_view>

namespace cli {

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

// Not defined anywhere: a FlagHandle that names no flag of its table, or a
// flag of another kind, calls it during constant evaluation, which stops the
// build there.
void flagNotInTable();

// A handle to the flag called `name` in `table`, whose kind is K, made while
// compiling. The program reads the values of a parsed line through handles
// (ParsedLine::value), so a name that the command's table lacks, or a flag
// read as another kind than its own, is an error of the build, not a zero
// value at run time.
template <FlagKind K>
class FlagHandle {
 public:
  consteval FlagHandle(std::span<const Flag> table, std::string_view name)
      : flag_(find(table, name)) {}
  constexpr const Flag& flag() const { return *flag_; }

 private:
  static consteval const Flag* find(std::span<const Flag> table, std::string_view name) {
    for (const Flag& f : table)
      if (f.name == name && f.kind == K) return &f;
    flagNotInTable();
    return nullptr;
  }
  const Flag* flag_;
};
using TextFlag = FlagHandle<FlagKind::kString>;
using NumberFlag = FlagHandle<FlagKind::kInt>;
using TruthFlag = FlagHandle<FlagKind::kBool>;

}  // namespace cli

#endif  // BEXIL_CLI_FLAGS_H_
