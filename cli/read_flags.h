#ifndef BEXIL_CLI_READ_FLAGS_H_
#define BEXIL_CLI_READ_FLAGS_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "cli/command.h"
#include "cli/flags.h"

namespace cli {

// One occurrence of a flag on the command line, with its value converted.
struct GivenFlag {
  const Flag* flag = nullptr;
  std::string_view text;  // the value as written ("true" for a bare boolean)
  int64_t number = 0;     // for kInt
  bool truth = false;     // for kBool
};

// How a reading of the flag syntax treats what it does not know.
enum class FlagReading {
  // Parsing the arguments of the command that runs: every flag must be one
  // of the command's own or the help flag, and the first error ends the
  // reading.
  kParse,
  // Looking for command names, before any command is chosen: the help flag
  // is not known yet, so "-h NAME" is a flag and its value and NAME selects
  // nothing. A flag the command lacks takes the next argument as its value
  // (written "--name" or "-n"), a flag written with "=" and a cluster of
  // several letters stand alone, nothing is an error, and the reading ends
  // at "--".
  kLookup,
};

// What one reading of an argument list found.
struct FlagReadout {
  std::vector<GivenFlag> given;  // in the order met
  // Where the positional arguments stand in the list, in order. For
  // kLookup only the words: neither empty nor beginning with "-".
  std::vector<size_t> positionals;
  // A "--" stood where a flag could (not as a flag's value), so everything
  // after it is positional.
  bool endedAtDoubleDash = false;
  base::Status error;  // kParse only: the first error, with its exact text
};

// Reads `args` by the flag syntax against the flags of `command`: flags
// anywhere, positional arguments in between, "--" ending the flags. The one
// reader of the syntax; `how` says which of its two readings.
FlagReadout readFlags(const Command& command, std::span<const std::string_view> args,
                      FlagReading how);

}  // namespace cli

#endif  // BEXIL_CLI_READ_FLAGS_H_
