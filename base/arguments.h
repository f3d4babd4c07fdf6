#ifndef BEXIL_BASE_ARGUMENTS_H_
#define BEXIL_BASE_ARGUMENTS_H_

#include <string>
#include <vector>

namespace base {

// The process's arguments after the program name, from `main`'s. On Windows
// they are read instead from the UTF-16 command line and converted to UTF-8
// (the `argv` of the C runtime is in the legacy code page, which loses every
// character outside it); the command line is split by the rules of
// CommandLineToArgvW.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace base

#endif  // BEXIL_BASE_ARGUMENTS_H_
