#include "cli/script_template.h"

#include <utility>

#include "cli/completion.h"

namespace cli {
namespace {

// Header lines name the program in a column this wide.
constexpr size_t kHeaderNameWidth = 36;

std::string identifierSafe(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '-' || c == ':') c = '_';
  return out;
}

}  // namespace

std::string fillScriptTemplate(std::string_view text, std::string_view program,
                               bool descriptions) {
  std::string headerName(program);
  if (headerName.size() < kHeaderNameWidth) headerName.resize(kHeaderNameWidth, ' ');
  const std::pair<std::string_view, std::string> values[] = {
      {"@PROGRAM@", std::string(program)},
      {"@ID@", identifierSafe(program)},
      {"@HEADER_NAME@", headerName},
      {"@REQUEST@", descriptions ? "__complete" : "__completeNoDesc"},
      {"@ACTIVE_HELP_MARKER@", std::string(kActiveHelpMarker)},
      {"@ACTIVE_HELP_VAR@", envVarName(program, "ACTIVE_HELP")},
      {"@ERROR@", std::to_string(kDirectiveError)},
      {"@NO_SPACE@", std::to_string(kDirectiveNoSpace)},
      {"@NO_FILE_COMP@", std::to_string(kDirectiveNoFileComp)},
      {"@FILTER_FILE_EXT@", std::to_string(kDirectiveFilterFileExt)},
      {"@FILTER_DIRS@", std::to_string(kDirectiveFilterDirs)},
      {"@KEEP_ORDER@", std::to_string(kDirectiveKeepOrder)},
  };
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  // One pass: copy up to the next "@", and replace it when a known
  // placeholder starts there.
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = text.find('@', i);
    if (at == std::string_view::npos) break;
    out.append(text, i, at - i);
    i = at;
    bool replaced = false;
    for (const auto& [placeholder, value] : values) {
      if (text.substr(at).starts_with(placeholder)) {
        out += value;
        i += placeholder.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  out.append(text, i);
  return out;
}

}  // namespace cli
