#ifndef BEXIL_CLI_VALUE_SYNTAX_H_
#define BEXIL_CLI_VALUE_SYNTAX_H_

#include <cstdint>
#include <string_view>

#include "base/status.h"

namespace cli {

// Reads a signed 64-bit integer: an optional "+" or "-", then "0b"/"0B",
// "0o"/"0O" or "0x"/"0X" (each followed by at least one more byte) for bases
// 2, 8 and 16, a leading "0" for base 8, else base 10; digits of the base with
// single underscores between digits or after the base prefix. On failure the
// reason is `integer: parsing "VALUE": invalid syntax` or `... value out of
// range`, VALUE quoted.
base::Status parseInteger(std::string_view text, int64_t* value);

// Reads one of the twelve truth words (base/truth_words.h). On failure the
// reason is `boolean: parsing "VALUE": invalid syntax`.
base::Status parseBoolean(std::string_view text, bool* value);

}  // namespace cli

#endif  // BEXIL_CLI_VALUE_SYNTAX_H_
