#include "cli/execute.h"

#include <optional>
#include <string_view>
#include <utility>

#include "base/output.h"
#include "base/quote.h"
#include "cli/complete_request.h"
#include "cli/flag_set.h"
#include "cli/help.h"
#include "cli/resolve.h"

namespace cli {

base::Status checkArguments(const ParsedLine& line) {
  const Command& command = line.command();
  if (command.argRule == ArgRule::kNone && !line.positionals.empty())
    return base::Status::Error("unknown command " + base::quote(line.positionals.front()) +
                               " for " + base::quote(commandPath(line.path)));
  std::string missing;
  for (const Flag* flag : sortedFlags(command, HelpFlag::kIncluded)) {
    if (!flag->required || line.isGiven(*flag)) continue;
    if (!missing.empty()) missing += "\", \"";
    missing += flag->name;
  }
  if (missing.empty()) return base::Status::OK();
  return base::Status::Error("required flag(s) \"" + missing + "\" not set");
}

base::Status runCommand(const ParsedLine& line) {
  if (!line.error.ok()) return line.error;
  const Command& command = line.command();
  if (line.helpAsked() || command.handler == nullptr) return base::writeOut(helpText(line.path));
  if (base::Status s = checkArguments(line); !s.ok()) return s;
  return command.handler(line);
}

base::Status executeRoot(const Command& root, const std::vector<std::string>& args,
                         const ProgramState& program) {
  const std::vector<std::string_view> words(args.begin(), args.end());
  // The completion request is recognised here and nowhere else: its words
  // are what the scripts typed, flags and all, so it reads them itself.
  std::optional<Resolution> request = findRequest(root, words);
  ParsedLine line = request ? unparsedLine(std::move(*request)) : parseLine(root, words);
  line.program = &program;
  if (!line.unknownWord.empty()) {
    base::Status error = unknownCommandError(root, line.unknownWord);
    base::writeErr("Error: " + error.text() + "\nRun '" + std::string(root.name()) +
                   " --help' for usage.\n");
    return error;
  }
  base::Status s = runCommand(line);
  if (!s.ok())
    base::writeErr("Error: " + s.text() + "\n" + usageText(line.path, HelpFlag::kIncluded) + "\n");
  return s;
}

}  // namespace cli
