#ifndef BEXIL_CLI_SCRIPT_TEMPLATE_H_
#define BEXIL_CLI_SCRIPT_TEMPLATE_H_

#include <string>
#include <string_view>

namespace cli {

// The placeholders that completion scripts and their help texts may hold,
// each written @NAME@:
//   @PROGRAM@             the program's name
//   @ID@                  the name with "-" and ":" made "_", for identifiers
//   @HEADER_NAME@         the name padded to 36 characters, for the header line
//   @REQUEST@             the request's name, with or without descriptions
//   @ACTIVE_HELP_MARKER@  the prefix of active-help entries
//   @ACTIVE_HELP_VAR@     the program's active-help environment variable
//   @ERROR@ @NO_SPACE@ @NO_FILE_COMP@ @FILTER_FILE_EXT@ @FILTER_DIRS@ @KEEP_ORDER@
//                         the directive bits
// The values of the last four rows are the completion protocol's
// (completion_protocol.h).
inline constexpr std::string_view kPlaceholders[] = {
    "PROGRAM",         "ID",         "HEADER_NAME", "REQUEST",      "ACTIVE_HELP_MARKER",
    "ACTIVE_HELP_VAR", "ERROR",      "NO_SPACE",    "NO_FILE_COMP", "FILTER_FILE_EXT",
    "FILTER_DIRS",     "KEEP_ORDER",
};

// Where a placeholder begins in a text, and its length with both "@".
struct PlaceholderSpan {
  size_t begin;
  size_t size;
};

// The first "@NAME@" at or after `from`, NAME being an upper-case letter
// followed by upper-case letters, digits and "_"; {npos, 0} when there is
// none. Anything else with an "@" (the shells' "$@", "@(...)") is text.
constexpr PlaceholderSpan findPlaceholder(std::string_view text, size_t from) {
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto nameChar = [&](char c) { return upper(c) || (c >= '0' && c <= '9') || c == '_'; };
  for (size_t at = text.find('@', from); at != std::string_view::npos;
       at = text.find('@', at + 1)) {
    size_t end = at + 1;
    if (end == text.size() || !upper(text[end])) continue;
    while (end < text.size() && nameChar(text[end])) ++end;
    if (end < text.size() && text[end] == '@') return {at, end + 1 - at};
  }
  return {std::string_view::npos, 0};
}

// Whether every placeholder in `text` is one of kPlaceholders.
constexpr bool onlyKnownPlaceholders(std::string_view text) {
  for (PlaceholderSpan p = findPlaceholder(text, 0); p.begin != std::string_view::npos;
       p = findPlaceholder(text, p.begin + p.size)) {
    const std::string_view name = text.substr(p.begin + 1, p.size - 2);
    bool known = false;
    for (std::string_view k : kPlaceholders) known = known || k == name;
    if (!known) return false;
  }
  return true;
}

// Not defined anywhere: a template that names an unknown placeholder calls
// it during constant evaluation, which stops the build there.
void unknownPlaceholderInScriptTemplate();

// A text with placeholders, checked while compiling: it can only be made
// from a constant whose placeholders are all known, so none can reach the
// output unfilled or be copied as it stands.
class ScriptTemplate {
 public:
  // Implicit, so a string constant can be passed where a template is asked for.
  consteval ScriptTemplate(std::string_view text) : text_(text) {
    if (!onlyKnownPlaceholders(text)) unknownPlaceholderInScriptTemplate();
  }
  consteval ScriptTemplate(const char* text) : ScriptTemplate(std::string_view(text)) {}
  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// `text` with every placeholder replaced by its value for the program
// `program`; `descriptions` picks the request command.
std::string fillScriptTemplate(ScriptTemplate text, std::string_view program, bool descriptions);

}  // namespace cli

#endif  // BEXIL_CLI_SCRIPT_TEMPLATE_H_
