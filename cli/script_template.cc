#include "cli/script_template.h"

#include "cli/completion_protocol.h"

namespace cli {
namespace {

// Header lines name the program in a column this wide.
constexpr size_t kHeaderNameWidth = 36;

// Appends the value of the placeholder `name` (without its "@"). Each value
// is made only where it is used: the help texts, filled at every start,
// hold nothing but the program's name.
void appendValue(std::string& out, std::string_view name, std::string_view program,
                 bool descriptions) {
  if (name == "PROGRAM") {
    out += program;
  } else if (name == "ID") {
    for (char c : program) out += (c == '-' || c == ':') ? '_' : c;
  } else if (name == "HEADER_NAME") {
    out += program;
    if (program.size() < kHeaderNameWidth) out.append(kHeaderNameWidth - program.size(), ' ');
  } else if (name == "REQUEST") {
    out += requestName(descriptions);
  } else if (name == "ACTIVE_HELP_MARKER") {
    out += kActiveHelpMarker;
  } else if (name == "ACTIVE_HELP_VAR") {
    out += envVarName(program, kActiveHelpSetting);
  } else if (name == "ERROR") {
    out += std::to_string(kDirectiveError);
  } else if (name == "NO_SPACE") {
    out += std::to_string(kDirectiveNoSpace);
  } else if (name == "NO_FILE_COMP") {
    out += std::to_string(kDirectiveNoFileComp);
  } else if (name == "FILTER_FILE_EXT") {
    out += std::to_string(kDirectiveFilterFileExt);
  } else if (name == "FILTER_DIRS") {
    out += std::to_string(kDirectiveFilterDirs);
  } else if (name == "KEEP_ORDER") {
    out += std::to_string(kDirectiveKeepOrder);
  } else {
    // Only a name added to kPlaceholders without a value gets here; the
    // unit test that fills every name finds it in the output.
    out.append("@").append(name).append("@");
  }
}

}  // namespace

std::string fillScriptTemplate(ScriptTemplate scriptTemplate, std::string_view program,
                               bool descriptions) {
  const std::string_view text = scriptTemplate.text();
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  size_t done = 0;
  for (PlaceholderSpan p = findPlaceholder(text, 0); p.begin != std::string_view::npos;
       p = findPlaceholder(text, done)) {
    out.append(text, done, p.begin - done);
    appendValue(out, text.substr(p.begin + 1, p.size - 2), program, descriptions);
    done = p.begin + p.size;
  }
  out.append(text, done);
  return out;
}

}  // namespace cli
