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

std::string fillScriptTemplate(ScriptTemplate scriptTemplate, std::string_view program,
                               bool descriptions) {
  const std::string_view text = scriptTemplate.text();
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
  size_t done = 0;
  for (PlaceholderSpan p = findPlaceholder(text, 0); p.begin != std::string_view::npos;
       p = findPlaceholder(text, done)) {
    out.append(text, done, p.begin - done);
    const std::string_view placeholder = text.substr(p.begin, p.size);
    done = p.begin + p.size;
    bool filled = false;
    for (const auto& [name, value] : values) {
      if (name != placeholder) continue;
      out += value;
      filled = true;
    }
    // Only a name added to kPlaceholders without a value gets here; the
    // unit test that fills every name finds it.
    if (!filled) out += placeholder;
  }
  out.append(text, done);
  return out;
}

}  // namespace cli
