/*
 * Copies the `argv` entries after the program name; `argc` must be at least 1.
 */
#include "base/arguments.h"

namespace base {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace base
