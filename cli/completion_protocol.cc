#include "cli/completion_protocol.h"

namespace cli {

std::string directiveNames(int directive) {
  if (directive >= (1 << kDirectiveBitCount))
    return "ERROR: unexpected ShellCompDirective value: " + std::to_string(directive);
  if (directive == 0) return "ShellCompDirectiveDefault";
  static constexpr const char* kNames[kDirectiveBitCount] = {
      "ShellCompDirectiveError",      "ShellCompDirectiveNoSpace",
      "ShellCompDirectiveNoFileComp", "ShellCompDirectiveFilterFileExt",
      "ShellCompDirectiveFilterDirs", "ShellCompDirectiveKeepOrder",
  };
  std::string names;
  for (int bit = 0; bit < kDirectiveBitCount; ++bit) {
    if ((directive & (1 << bit)) == 0) continue;
    if (!names.empty()) names += ", ";
    names += kNames[bit];
  }
  return names;
}

std::string envVarName(std::string_view name, std::string_view suffix) {
  std::string var = std::string(name) + "_" + std::string(suffix);
  for (char& ch : var) {
    if (ch >= 'a' && ch <= 'z')
      ch = static_cast<char>(ch - 'a' + 'A');
    else if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'))
      ch = '_';
  }
  return var;
}

}  // namespace cli
