#ifndef BEXIL_CLI_COMPLETION_PROTOCOL_H_
#define BEXIL_CLI_COMPLETION_PROTOCOL_H_

#include <string>
#include <string_view>

namespace cli {

// What the completion scripts and the program's answer to them agree on.
// The scripts are filled from these constants (script_template.h) and the
// request reads them, so the two sides can't drift apart. The debug file's
// variable is the one name the scripts spell out themselves: their shells'
// checkers read the script files as they stand.

// The request a script runs at each TAB press: "PROGRAM __complete WORDS...",
// or "__completeNoDesc" for answers without descriptions.
inline constexpr std::string_view kRequestName = "__complete";
inline constexpr std::string_view kNoDescriptionsRequestName = "__completeNoDesc";

// The request's name for answers with or without descriptions.
constexpr std::string_view requestName(bool descriptions) {
  return descriptions ? kRequestName : kNoDescriptionsRequestName;
}

// Whether `word` is one of the request's two names.
constexpr bool isRequestName(std::string_view word) {
  return word == kRequestName || word == kNoDescriptionsRequestName;
}

// The bits of the directive that ends every answer, the line ":N". The
// layer's answers use only 0 and kDirectiveNoFileComp; the scripts handle
// every bit, as the protocol defines them, and directiveNames names each.
enum Directive : int {
  kDirectiveError = 1,
  kDirectiveNoSpace = 2,
  kDirectiveNoFileComp = 4,
  kDirectiveFilterFileExt = 8,
  kDirectiveFilterDirs = 16,
  kDirectiveKeepOrder = 32,
};

// How many directive bits there are; a directive with a higher bit set is
// not one.
inline constexpr int kDirectiveBitCount = 6;

// "ShellCompDirectiveNoFileComp" and the like, joined by ", ": how the
// request names a directive on standard error.
std::string directiveNames(int directive);

// Candidates that begin with this are messages for the user, not words.
// The layer makes none; the scripts and the request still know the marker.
inline constexpr std::string_view kActiveHelpMarker = "_activeHelp_ ";

// The settings are environment variables named NAME_SUFFIX (envVarName),
// NAME being the program's name or, for the settings of every program built
// on this layer, kLayerEnvPrefix.
inline constexpr std::string_view kLayerEnvPrefix = "CMDLINE";
inline constexpr std::string_view kDescriptionsSetting = "COMPLETION_DESCRIPTIONS";
inline constexpr std::string_view kActiveHelpSetting = "ACTIVE_HELP";

// The file that the request and the scripts append debug lines to, when set.
inline constexpr std::string_view kDebugFileVariable = "BASH_COMP_DEBUG_FILE";

// NAME_SUFFIX upper-cased, with every character other than A-Z, 0-9 and "_"
// made "_".
std::string envVarName(std::string_view name, std::string_view suffix);

}  // namespace cli

#endif  // BEXIL_CLI_COMPLETION_PROTOCOL_H_
