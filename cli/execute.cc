#include "cli/execute.h"

#include "base/output.h"
#include "base/quote.h"
#include "cli/help.h"
#include "cli/resolve.h"

namespace cli {
namespace {

Status checkArgs(const Command& command, const std::vector<std::string>& args) {
  switch (command.argRule) {
    case ArgRule::kAny:
      return Status::OK();
    case ArgRule::kNone:
      if (args.empty()) return Status::OK();
      return Status::Error("unknown command " + quote(args.front()) + " for " +
                           quote(command.path()));
    case ArgRule::kAtLeastOne:
      if (!args.empty()) return Status::OK();
      return Status::Error("requires at least 1 arg(s), only received 0");
  }
  return Status::OK();
}

Status checkRequiredFlags(const Command& command) {
  std::string missing;
  for (const Flag* flag : command.flags.sorted()) {
    if (!flag->required || flag->given) continue;
    if (!missing.empty()) missing += "\", \"";
    missing += flag->name;
  }
  if (missing.empty()) return Status::OK();
  return Status::Error("required flag(s) \"" + missing + "\" not set");
}

}  // namespace

Status runCommand(Command& command, const std::vector<std::string>& args) {
  command.addHelpFlag();
  if (!command.disableFlagParsing) {
    if (Status parsed = command.flags.parse(args); !parsed.ok()) return parsed;
  }
  if (command.helpRequested() || command.handler == nullptr) return writeOut(helpText(command));
  const std::vector<std::string>& positional =
      command.disableFlagParsing ? args : command.flags.args();
  if (Status s = checkArgs(command, positional); !s.ok()) return s;
  if (Status s = checkRequiredFlags(command); !s.ok()) return s;
  return command.handler(command, positional);
}

Status executeRoot(Command& root, const std::vector<std::string>& args) {
  Resolution r = findCommand(root, args);
  if (!r.error.ok()) {
    writeErr("Error: " + r.error.text() + "\nRun '" + r.command->path() +
             " --help' for usage.\n");
    return r.error;
  }
  Status s = runCommand(*r.command, r.args);
  if (!s.ok()) writeErr("Error: " + s.text() + "\n" + usageText(*r.command) + "\n");
  return s;
}

}  // namespace cli
