#include "cli/execute.h"

#include "base/output.h"
#include "base/quote.h"
#include "cli/help.h"
#include "cli/resolve.h"

namespace cli {
namespace {

base::Status checkArgs(const Command& command, const std::vector<std::string>& args) {
  switch (command.argRule) {
    case ArgRule::kAny:
      return base::Status::OK();
    case ArgRule::kNone:
      if (args.empty()) return base::Status::OK();
      return base::Status::Error("unknown command " + base::quote(args.front()) + " for " +
                                 base::quote(command.path()));
    case ArgRule::kAtLeastOne:
      if (!args.empty()) return base::Status::OK();
      return base::Status::Error("requires at least 1 arg(s), only received 0");
  }
  return base::Status::OK();
}

base::Status checkRequiredFlags(const Command& command) {
  std::string missing;
  for (const Flag* flag : command.flags.sorted()) {
    if (!flag->required || flag->given) continue;
    if (!missing.empty()) missing += "\", \"";
    missing += flag->name;
  }
  if (missing.empty()) return base::Status::OK();
  return base::Status::Error("required flag(s) \"" + missing + "\" not set");
}

}  // namespace

base::Status runCommand(Command& command, const std::vector<std::string>& args) {
  command.addHelpFlag();
  if (!command.disableFlagParsing) {
    if (base::Status parsed = command.flags.parse(args); !parsed.ok()) return parsed;
  }
  if (command.helpRequested() || command.handler == nullptr)
    return base::writeOut(helpText(command));
  const std::vector<std::string>& positional =
      command.disableFlagParsing ? args : command.flags.args();
  if (base::Status s = checkArgs(command, positional); !s.ok()) return s;
  if (base::Status s = checkRequiredFlags(command); !s.ok()) return s;
  return command.handler(command, positional);
}

base::Status executeRoot(Command& root, const std::vector<std::string>& args) {
  Resolution r = findCommand(root, args);
  if (!r.error.ok()) {
    base::writeErr("Error: " + r.error.text() + "\nRun '" + r.command->path() +
                   " --help' for usage.\n");
    return r.error;
  }
  base::Status s = runCommand(*r.command, r.args);
  if (!s.ok()) base::writeErr("Error: " + s.text() + "\n" + usageText(*r.command) + "\n");
  return s;
}

}  // namespace cli
