#ifndef BEXIL_BASE_OUTPUT_H_
#define BEXIL_BASE_OUTPUT_H_

#include <string_view>

#include "base/status.h"

namespace base {

// Writes to the standard streams and to files. Every call hands its bytes to
// the operating system before it returns, so nothing printed can be lost
// when the process ends abruptly, and standard output never falls behind
// standard error.

// Writes all of `text` to the open descriptor `fd`, retrying short and
// interrupted writes. A failure is reported as "write ", `name` (the path
// the descriptor stands for), ": " and the system's text for the error; a
// write that takes no byte counts as an input/output error.
Status writeAll(int fd, std::string_view text, std::string_view name);

// Writes all of `text` to standard output; a failure (a closed or full
// stream) is reported as "write /dev/stdout: " and the system's text.
Status writeOut(std::string_view text);

// Writes all of `text` to standard error; failures are ignored, since there
// is nowhere left to report them.
void writeErr(std::string_view text);

}  // namespace base

#endif  // BEXIL_BASE_OUTPUT_H_
