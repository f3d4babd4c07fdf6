/*
 * Splits the process's UTF-16 command line and narrows each word after the program name, ignoring
 * `main`'s arguments.
 */
#include "base/arguments.h"

#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

#include "base/wide_text.h"

namespace base {

std::vector<std::string> commandLineArguments(int, char**) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  // If the split fails, `words` is null and the result is empty.
  for (int i = 1; words != nullptr && i < count; ++i) args.push_back(narrow(words[i]));
  LocalFree(words);
  return args;
}

}  // namespace base
