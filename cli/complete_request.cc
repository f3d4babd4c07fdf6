// The completion request: what the shell scripts run at each TAB press.

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "base/errno_text.h"
#include "base/output.h"
#include "cli/completion.h"
#include "cli/resolve.h"
#include "cli/value_syntax.h"

namespace cli {
namespace {

std::string bracketed(const std::vector<std::string>& words) {
  std::string out = "[";
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    out += words[i];
  }
  return out + "]";
}

// Adds "--name\tusage" and "-s\tusage" for `flag`, each when it begins with
// `prefix`.
void addFlagForms(const Flag& flag, std::string_view prefix, std::vector<std::string>& out) {
  const std::string longForm = "--" + flag.name;
  if (std::string_view(longForm).starts_with(prefix)) out.push_back(longForm + "\t" + flag.usage);
  if (flag.shorthand == 0) return;
  const std::string shortForm = std::string("-") + flag.shorthand;
  if (std::string_view(shortForm).starts_with(prefix)) out.push_back(shortForm + "\t" + flag.usage);
}

void addRequiredFlags(const Command& command, std::string_view prefix,
                      std::vector<std::string>& out) {
  for (const Flag* flag : command.flags.sorted())
    if (flag->required && !flag->changed) addFlagForms(*flag, prefix, out);
}

bool anyFlagSet(const Command& command) {
  for (const Flag* flag : command.flags.sorted())
    if (flag->changed) return true;
  return false;
}

// The last character of `text` (which must not be empty): its last byte
// together with the UTF-8 continuation bytes before it.
std::string lastCharacter(std::string_view text) {
  size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return std::string(text.substr(start));
}

// A one-character name is a shorthand (which only a one-byte character can
// be); a longer one a long name.
const Flag* lookUpFlag(const Command& command, std::string_view name) {
  if (name.size() == 1) return command.flags.findShorthand(name[0]);
  if (lastCharacter(name) == name) return nullptr;
  return command.flags.find(name);
}

std::string trimSpace(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::string getEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? "" : value;
}

// Appends `line` to the debug file, when one is set. A file that can't be
// opened is passed over; one that takes no writes ends the process.
void appendDebugLine(const std::string& line) {
  const std::string path = getEnv("BASH_COMP_DEBUG_FILE");
  if (path.empty()) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      writeErr("Error: write " + path + ": " + systemErrorText(err) + "\n");
      _exit(1);
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
}

Status answerRequest(Command& request, const std::vector<std::string>& words) {
  Command* root = request.parent;
  Status error;
  Completions answer = completeRequest(*root, words, &error);
  if (!error.ok()) {
    const std::string line = "[Debug] [Error] " + error.text() + "\n";
    writeErr(line);
    appendDebugLine(line);
  }

  bool descriptions = request.calledAs != "__completeNoDesc";
  std::string setting = getEnv(envVarName(root->name(), "COMPLETION_DESCRIPTIONS"));
  if (setting.empty()) setting = getEnv(envVarName(kLayerEnvPrefix, "COMPLETION_DESCRIPTIONS"));
  if (bool on = true; booleanLiteral(setting, &on) && !on) descriptions = false;
  const bool activeHelp = getEnv(envVarName(kLayerEnvPrefix, "ACTIVE_HELP")) != "0" &&
                          getEnv(envVarName(root->name(), "ACTIVE_HELP")) != "0";

  std::string out;
  for (std::string_view candidate : answer.candidates) {
    if (!activeHelp && candidate.starts_with(kActiveHelpMarker)) continue;
    if (!descriptions) candidate = candidate.substr(0, candidate.find('\t'));
    candidate = candidate.substr(0, candidate.find('\n'));
    out += trimSpace(candidate);
    out += '\n';
  }
  out += ":" + std::to_string(answer.directive) + "\n";
  (void)writeOut(out);
  writeErr("Completion ended with directive: " + directiveNames(answer.directive) + "\n");
  return Status::OK();
}

}  // namespace

Command makeRequestCommand() {
  Command request;
  request.use = "__complete [command-line]";
  request.aliases = {"__completeNoDesc"};
  request.shortText = "Request shell completion choices for the specified command-line";
  request.longText =
      "__complete is a special command that is used by the shell completion logic\n"
      "to request completion choices for the specified command-line.";
  request.handler = answerRequest;
  request.argRule = ArgRule::kAtLeastOne;
  request.hidden = true;
  request.disableFlagParsing = true;
  request.hideFlagsInUseLine = true;
  return request;
}

Completions completeRequest(Command& root, const std::vector<std::string>& words,
                            Status* error) {
  std::string toComplete = words.back();
  const std::vector<std::string> before(words.begin(), words.end() - 1);

  Resolution r = findCommand(root, before);
  if (!r.error.ok()) {
    *error = Status::Error("unable to find a command for arguments: " + bracketed(before));
    return {};
  }
  Command& command = *r.command;
  std::vector<std::string> args = std::move(r.args);
  command.addHelpFlag();

  // Is the word being completed the value of a flag?
  const Flag* valueFlag = nullptr;
  Status flagError;
  {
    std::string name;
    bool attached = false;
    std::string poppedWord;
    const size_t eq = toComplete.find('=');
    if (toComplete.starts_with('-') && eq != std::string::npos) {
      name = toComplete.starts_with("--") ? toComplete.substr(2, eq - 2)
                                          : lastCharacter(toComplete.substr(0, eq));
      attached = true;
    } else if (!toComplete.starts_with('-') && !args.empty()) {
      const std::string& last = args.back();
      const bool longForm = last.starts_with("--") && last.size() > 2;
      const bool shortForm = last.starts_with('-') && !last.starts_with("--") && last.size() > 1;
      if ((longForm || shortForm) && last.find('=') == std::string::npos) {
        name = longForm ? last.substr(2) : lastCharacter(last);
        poppedWord = last;
        args.pop_back();
      }
    }
    if (!name.empty()) {
      const Flag* flag = lookUpFlag(command, name);
      if (flag == nullptr) {
        flagError = Status::Error("Subcommand '" + std::string(command.name()) +
                                  "' does not support flag '" + name + "'");
        if (!poppedWord.empty()) args.push_back(poppedWord);
      } else if (!attached && flag->takesNoValue()) {
        args.push_back(poppedWord);
      } else {
        valueFlag = flag;
        if (attached) toComplete = toComplete.substr(eq + 1);
      }
    }
  }

  // A "--" among the arguments already ended the flags.
  std::vector<std::string> withEnd = args;
  withEnd.push_back("--");
  (void)command.flags.parse(withEnd);
  const size_t countWithEnd = command.flags.args().size();
  Status parsed = command.flags.parse(args);
  const bool flagCompletion = countWithEnd <= command.flags.args().size();
  if (!parsed.ok()) {
    *error = Status::Error("Error while parsing flags from args " + bracketed(args) + ": " +
                           parsed.text());
    return {};
  }
  if (!flagError.ok() && flagCompletion) {
    *error = flagError;
    return {};
  }
  // The help flag given in any form, "--help=false" too, ends completion.
  if (command.flags.find("help")->changed)
    return {.candidates = {}, .directive = kDirectiveNoFileComp};
  const std::vector<std::string> positional = command.flags.args();

  Completions out;
  if (valueFlag == nullptr && flagCompletion && toComplete.starts_with('-') &&
      toComplete.find('=') == std::string::npos) {
    addRequiredFlags(command, toComplete, out.candidates);
    if (out.candidates.empty()) {
      for (const Flag* flag : command.flags.sorted())
        if (!flag->changed) addFlagForms(*flag, toComplete, out.candidates);
    }
    out.directive = kDirectiveNoFileComp;
    if (out.candidates.size() == 1 && out.candidates.front().ends_with('='))
      out.directive = kDirectiveNoSpace;
    return out;
  }

  if (valueFlag == nullptr) {
    if (!anyFlagSet(command) && positional.empty()) {
      for (const Command* child : command.sortedChildren()) {
        if (!child->isAvailable() && !child->isHelpCommand()) continue;
        out.directive = kDirectiveNoFileComp;
        if (child->name().starts_with(toComplete))
          out.candidates.push_back(std::string(child->name()) + "\t" + child->shortText);
      }
    }
    addRequiredFlags(command, toComplete, out.candidates);
    if (command.completeArgs != nullptr) {
      Completions more = command.completeArgs(command, positional, toComplete);
      out.candidates.insert(out.candidates.end(), more.candidates.begin(), more.candidates.end());
      out.directive = more.directive;
    }
  }
  return out;
}

}  // namespace cli
