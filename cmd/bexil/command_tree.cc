#include "cmd/bexil/command_tree.h"

#include "base/fatal.h"
#include "cli/completion.h"
#include "cli/flags.h"
#include "cli/help.h"
#include "cli/parsed_line.h"
#include "cmd/bexil/startup.h"
#include "commands/handlers.h"

namespace cmd {
namespace {

constexpr cli::Flag kAddFlags[] = {
    {.name = "title",
     .shorthand = 't',
     .usage = "Title of the todo",
     .kind = cli::FlagKind::kString,
     .required = true},
    {.name = "description",
     .shorthand = 'd',
     .usage = "Description of the todo",
     .kind = cli::FlagKind::kString,
     .required = true},
};
constexpr cli::Flag kCompleteFlags[] = {
    {.name = "id",
     .shorthand = 'i',
     .usage = "ID of the todo to complete",
     .kind = cli::FlagKind::kInt,
     .required = true},
};
constexpr cli::Flag kRemoveFlags[] = {
    {.name = "id",
     .shorthand = 'i',
     .usage = "ID of the todo to remove",
     .kind = cli::FlagKind::kInt,
     .required = true},
};

// Handles to the flags that the adapters read, each naming a flag of its
// command's own table, checked while compiling.
constexpr cli::TextFlag kTitle{kAddFlags, "title"};
constexpr cli::TextFlag kDescription{kAddFlags, "description"};
constexpr cli::NumberFlag kCompleteId{kCompleteFlags, "id"};
constexpr cli::NumberFlag kRemoveId{kRemoveFlags, "id"};

// A to-do command's failure is fatal: the fatal log line with its text and
// exit status 1. The handler has closed its store; nothing else is flushed,
// and SQLite's journal makes that safe.
base::Status endOnFailure(const base::Status& s) {
  if (!s.ok()) base::fatal(s.text());
  return s;
}

// Where start-up found the database: every line that main runs carries it.
const std::string& databasePath(const cli::ParsedLine& line) { return line.program->databasePath; }

// The one adapter between the command line and the to-do handlers: the
// parsed flags become the handlers' typed arguments.
base::Status runAdd(const cli::ParsedLine& line) {
  return endOnFailure(
      commands::handleAdd(databasePath(line), line.value(kTitle), line.value(kDescription)));
}
base::Status runList(const cli::ParsedLine& line) {
  return endOnFailure(commands::handleList(databasePath(line)));
}
base::Status runComplete(const cli::ParsedLine& line) {
  return endOnFailure(commands::handleComplete(databasePath(line), line.value(kCompleteId)));
}
base::Status runRemove(const cli::ParsedLine& line) {
  return endOnFailure(commands::handleRemove(databasePath(line), line.value(kRemoveId)));
}

constexpr cli::Command kAdd{
    .use = "add", .summary = "Add a new todo", .handler = runAdd, .flags = kAddFlags};
constexpr cli::Command kList{.use = "list", .summary = "List all todos", .handler = runList};
constexpr cli::Command kComplete{.use = "complete",
                                 .summary = "Mark a todo as completed",
                                 .handler = runComplete,
                                 .flags = kCompleteFlags};
constexpr cli::Command kRemove{
    .use = "remove", .summary = "Remove a todo", .handler = runRemove, .flags = kRemoveFlags};

// The order suggestions follow; listings sort by name.
constexpr const cli::Command* kRootChildren[] = {
    &kAdd, &kList, &kComplete, &kRemove, &cli::kHelpCommand, &cli::kCompletionCommand,
};

constexpr cli::Command kRoot{
    .use = "bexil",
    .summary = "A simple CLI todo application",
    .description =
        "Bexil is a CLI application for managing your tasks.\n"
        "\t\tIt provides simple commands to add, list, complete, and remove todos.\n"
        "\t\tAll data is stored locally in a SQLite database.",
    .children = kRootChildren,
};

}  // namespace

const cli::Command& bexilRoot() { return kRoot; }

}  // namespace cmd
