#include "cli/execute.h"

#include "base/output.h"
#include "base/quote.h"
#include "cli/completion.h"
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
    if (!flag->required || flag->changed) continue;
    if (!missing.empty()) missing += "\", \"";
    missing += flag->name;
  }
  if (missing.empty()) return Status::OK();
  return Status::Error("required flag(s) \"" + missing + "\" not set");
}

// Detaches the layer's own commands from the root when an invocation ends,
// since they live only as long as the invocation does.
class BuiltInCommands {
 public:
  explicit BuiltInCommands(Command& root) : root_(root) {}
  ~BuiltInCommands() {
    for (const Command* c : attached_) root_.removeChild(c);
  }
  BuiltInCommands(const BuiltInCommands&) = delete;
  BuiltInCommands& operator=(const BuiltInCommands&) = delete;
  void attach(Command* child) {
    root_.addChild(child);
    attached_.push_back(child);
  }

 private:
  Command& root_;
  std::vector<const Command*> attached_;
};

}  // namespace

Status runCommand(Command& command, const std::vector<std::string>& args) {
  command.addHelpFlag();
  if (!command.disableFlagParsing) {
    if (Status parsed = command.flags.parse(args); !parsed.ok()) return parsed;
  }
  if (command.helpRequested() || command.handler == nullptr) {
    (void)writeOut(helpText(command));
    return Status::OK();
  }
  const std::vector<std::string>& positional =
      command.disableFlagParsing ? args : command.flags.args();
  if (Status s = checkArgs(command, positional); !s.ok()) return s;
  if (Status s = checkRequiredFlags(command); !s.ok()) return s;
  return command.handler(command, positional);
}

Status executeRoot(Command& root, const std::vector<std::string>& args) {
  // Declared before the guard, so they outlive their place in the tree.
  Command help = makeHelpCommand(root);
  Command request = makeRequestCommand();
  CompletionCommands completion;
  BuiltInCommands builtIns(root);
  builtIns.attach(&help);

  // The completion request exists only in the invocations that make one, so
  // it never shows up in help, suggestions or completions.
  builtIns.attach(&request);
  Resolution r = findCommand(root, args);
  if (!r.error.ok() || r.command != &request) root.removeChild(&request);

  if (addCompletionCommands(root, completion)) builtIns.attach(&completion.completion);
  if (r.command != &request) r = findCommand(root, args);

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
