#include "cli/complete_request.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/append_file.h"
#include "base/ascii.h"
#include "base/environment.h"
#include "base/output.h"
#include "base/truth_words.h"
#include "base/unicode.h"
#include "cli/completion_protocol.h"
#include "cli/flag_set.h"
#include "cli/parsed_line.h"
#include "cli/resolve.h"

namespace cli {
namespace {

std::string bracketed(std::span<const std::string_view> words) {
  std::string out = "[";
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    out += words[i];
  }
  return out + "]";
}

// The last character of `text` (which must not be empty): its last byte
// together with the UTF-8 continuation bytes before it.
std::string_view lastCharacter(std::string_view text) {
  size_t start = text.size() - 1;
  while (start > 0 && base::isContinuationByte(static_cast<unsigned char>(text[start]))) --start;
  return text.substr(start);
}

// The request's own rules for naming a flag, which differ from the parse's:
// a single-dash word names its last character ("-abt" names t, "-tMilk"
// names k), and a one-character name is a shorthand even after "--" (which
// only a one-byte character can be).
std::string_view flagNameIn(std::string_view word) {
  return word.starts_with("--") ? word.substr(2) : lastCharacter(word);
}
const Flag* lookUpFlag(const Command& command, std::string_view name) {
  if (name.size() == 1) return findShorthand(command, name[0], HelpFlag::kIncluded);
  if (lastCharacter(name) == name) return nullptr;
  return findFlag(command, name, HelpFlag::kIncluded);
}

// Whether `arg` names a flag without giving it a value: "--name" or "-n"
// (of a group "-abn", the last letter), without "=".
bool namesFlagAlone(std::string_view arg) {
  if (arg.find('=') != std::string_view::npos) return false;
  if (arg.starts_with("--")) return arg.size() > 2;
  return arg.starts_with('-') && arg.size() > 1;
}

// The word being completed, as far as flags go.
struct WordBeingCompleted {
  std::string_view text;          // what is left to complete: the word, less any "--name="
  const Flag* valueOf = nullptr;  // the flag whose value the word is, if any
  base::Status unknownFlag;       // a flag named for the value that the command lacks
};

// Finds the flag, if any, that waits for `word` as its value: one named in
// the word itself ("--title=Mi", "-t=Mi"), or, when the word does not begin
// with "-", one named alone by the last argument ("--title", "-t"). That
// last argument is then taken off `args`, since the parse would fail on a
// flag whose value is still being typed; a boolean flag, which takes no
// value, stays, and so does a flag the command lacks.
WordBeingCompleted findValueFlag(const Command& command, std::vector<std::string_view>& args,
                                 std::string_view word) {
  WordBeingCompleted out{.text = word, .valueOf = nullptr, .unknownFlag = base::Status::OK()};
  const size_t eq = word.find('=');
  const bool inWord = word.starts_with('-') && eq != std::string_view::npos;
  std::string_view name;
  if (inWord)
    name = flagNameIn(word.substr(0, eq));
  else if (!word.starts_with('-') && !args.empty() && namesFlagAlone(args.back()))
    name = flagNameIn(args.back());
  if (name.empty()) return out;
  const Flag* flag = lookUpFlag(command, name);
  if (flag == nullptr) {
    out.unknownFlag = base::Status::Error("Subcommand '" + std::string(command.name()) +
                                          "' does not support flag '" + std::string(name) + "'");
  } else if (inWord) {
    out.valueOf = flag;
    out.text = word.substr(eq + 1);
  } else if (!flag->takesNoValue()) {
    out.valueOf = flag;
    args.pop_back();
  }
  return out;
}

// Adds "--name\tusage" and "-s\tusage" for `flag`, each when it begins with
// `prefix`.
void addFlagForms(const Flag& flag, const Command& command, std::string_view prefix,
                  std::vector<std::string>& out) {
  const std::string usage = flagUsage(flag, command);
  const std::string longForm = "--" + std::string(flag.name);
  if (longForm.starts_with(prefix)) out.push_back(longForm + "\t" + usage);
  if (flag.shorthand == 0) return;
  const std::string shortForm = std::string("-") + flag.shorthand;
  if (shortForm.starts_with(prefix)) out.push_back(shortForm + "\t" + usage);
}

void addRequiredFlags(const ParsedLine& line, std::string_view prefix,
                      std::vector<std::string>& out) {
  for (const Flag* flag : sortedFlags(line.command(), HelpFlag::kIncluded))
    if (flag->required && !line.isGiven(*flag)) addFlagForms(*flag, line.command(), prefix, out);
}

// The candidates for `word`, which is no flag's value, once the flags of
// the command `line` reached are parsed. A word that begins like a flag,
// where flags may still stand, gets flag names: the required ones not yet
// given, else all flags not yet given. Any other word gets the listed
// subcommands (only before any flag or argument), the required flags not
// yet given and what the command itself offers for its arguments.
Completions buildCandidates(const ParsedLine& line, std::string_view word) {
  const Command& command = line.command();
  Completions out;
  if (!line.endedAtDoubleDash && word.starts_with('-') &&
      word.find('=') == std::string_view::npos) {
    addRequiredFlags(line, word, out.candidates);
    if (out.candidates.empty()) {
      for (const Flag* flag : sortedFlags(command, HelpFlag::kIncluded))
        if (!line.isGiven(*flag)) addFlagForms(*flag, command, word, out.candidates);
    }
    // NoSpace would be for a lone candidate ending in "=", which a flag's
    // forms never are: "--name" and "-s" with their usage after a tab.
    out.directive = kDirectiveNoFileComp;
    return out;
  }
  if (line.given.empty() && line.positionals.empty()) {
    for (const Command* child : command.listedChildren()) {
      out.directive = kDirectiveNoFileComp;
      if (child->name().starts_with(word))
        out.candidates.push_back(std::string(child->name()) + "\t" + std::string(child->summary));
    }
  }
  addRequiredFlags(line, word, out.candidates);
  if (command.completeArgs != nullptr) {
    Completions more = command.completeArgs(line, word);
    out.candidates.insert(out.candidates.end(), more.candidates.begin(), more.candidates.end());
    out.directive = more.directive;
  }
  return out;
}

std::string getEnv(std::string_view name) {
  return base::environmentValue(std::string(name).c_str());
}

// Appends `line` to the debug file, when one is set. A file that can't be
// opened is passed over; one that takes no writes ends the process.
void appendDebugLine(const std::string& line) {
  const std::string path = getEnv(kDebugFileVariable);
  if (path.empty()) return;
  const int fd = base::openForAppend(path);
  if (fd < 0) return;
  if (base::Status s = base::writeAll(fd, line, path); !s.ok()) {
    base::writeErr("Error: " + s.text() + "\n");
    std::_Exit(1);
  }
  base::closeFile(fd);
}

// Descriptions stay on unless the request was called as "__completeNoDesc"
// or the setting (the program's, else the layer's) is a false word.
bool descriptionsWanted(std::string_view calledAs, std::string_view program) {
  if (calledAs == kNoDescriptionsRequestName) return false;
  std::string setting = getEnv(envVarName(program, kDescriptionsSetting));
  if (setting.empty()) setting = getEnv(envVarName(kLayerEnvPrefix, kDescriptionsSetting));
  return base::truthWord(setting).value_or(true);
}

base::Status answerRequest(const ParsedLine& request) {
  if (request.positionals.empty())
    return base::Status::Error("requires at least 1 arg(s), only received 0");
  const Command& root = *request.path.front();
  base::Status error;
  Completions answer = completeRequest(root, request.positionals, &error);
  if (!error.ok()) {
    const std::string line = "[Debug] [Error] " + error.text() + "\n";
    base::writeErr(line);
    appendDebugLine(line);
  }

  const bool descriptions = descriptionsWanted(request.calledAs, root.name());
  // Active help is part of the protocol: the scripts show marked entries
  // as messages, and the settings drop them here. None of bexil's commands
  // or of the layer's gives any, so the settings are read only for an
  // answer that holds one, never on an ordinary TAB press.
  auto activeHelpOff = [&root] {
    return getEnv(envVarName(kLayerEnvPrefix, kActiveHelpSetting)) == "0" ||
           getEnv(envVarName(root.name(), kActiveHelpSetting)) == "0";
  };
  std::optional<bool> dropActiveHelp;
  std::string out;
  for (std::string_view candidate : answer.candidates) {
    if (candidate.starts_with(kActiveHelpMarker)) {
      if (!dropActiveHelp) dropActiveHelp = activeHelpOff();
      if (*dropActiveHelp) continue;
    }
    if (!descriptions) candidate = candidate.substr(0, candidate.find('\t'));
    candidate = candidate.substr(0, candidate.find('\n'));
    out += base::trimAsciiSpace(candidate);
    out += '\n';
  }
  out += ":" + std::to_string(answer.directive) + "\n";
  if (base::Status s = base::writeOut(out); !s.ok()) return s;
  base::writeErr("Completion ended with directive: " + directiveNames(answer.directive) + "\n");
  return base::Status::OK();
}

}  // namespace

constexpr Command kRequestCommand{
    .use = "__complete [command-line]",
    .summary = "Request shell completion choices for the specified command-line",
    .description =
        "__complete is a special command that is used by the shell completion logic\n"
        "to request completion choices for the specified command-line.",
    .handler = answerRequest,
    .hideFlagsInUseLine = true,
};
// Its usage and help show the name that the scripts run.
static_assert(kRequestCommand.use.starts_with(kRequestName) &&
              kRequestCommand.use.substr(kRequestName.size()).starts_with(' '));

std::optional<Resolution> findRequest(const Command& root, std::span<const std::string_view> args) {
  const std::optional<size_t> at = firstWordAt(root, args);
  if (!at || !isRequestName(args[*at])) return std::nullopt;
  return takeWord({.path = {&root}, .calledAs = {}, .args = {args.begin(), args.end()}}, *at,
                  kRequestCommand);
}

Completions completeRequest(const Command& root, std::span<const std::string_view> words,
                            base::Status* error) {
  const std::string_view last = words.back();
  const std::span<const std::string_view> before = words.first(words.size() - 1);
  // In its own run the request is the root's child, so the words may name
  // it again.
  std::optional<Resolution> request = findRequest(root, before);
  Resolution r = request ? std::move(*request) : resolve(root, before);
  if (!r.unknownWord.empty()) {
    *error = base::Status::Error("unable to find a command for arguments: " + bracketed(before));
    return {};
  }
  const Command& command = *r.path.back();
  const WordBeingCompleted word = findValueFlag(command, r.args, last);
  FlagReadout read = readFlags(command, r.args, FlagReading::kParse);
  if (!read.error.ok()) {
    *error = base::Status::Error("Error while parsing flags from args " + bracketed(r.args) + ": " +
                                 read.error.text());
    return {};
  }
  const ParsedLine line = parsedLine(std::move(r), std::move(read));
  // After a "--" only arguments follow: a flag named for a value can't be one.
  if (!word.unknownFlag.ok() && !line.endedAtDoubleDash) {
    *error = word.unknownFlag;
    return {};
  }
  // The help flag given in any form, "--help=false" too, ends completion.
  if (line.helpGiven()) return {.candidates = {}, .directive = kDirectiveNoFileComp};
  // No flag of this layer offers values of its own.
  if (word.valueOf != nullptr) return {};
  return buildCandidates(line, word.text);
}

}  // namespace cli
