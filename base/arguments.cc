/*
 * Builds the argument list, from the wide command line on Windows and straight from `argv`
 * elsewhere.
 */
#include "base/arguments.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

#include "base/wide_text.h"
#endif

namespace base {

#ifdef _WIN32
std::vector<std::string> commandLineArguments(int, char**) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  // Starts at 1 to skip the program name; when the split fails, `words` is null and the list stays
  // empty.
  for (int i = 1; words != nullptr && i < count; ++i) args.push_back(narrow(words[i]));
  LocalFree(words);
  return args;
}
#else
std::vector<std::string> commandLineArguments(int argc, char** argv) {
  // Needs argc >= 1, or the range would end before it starts.
  return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

}  // namespace base
