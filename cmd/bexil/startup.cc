#include "cmd/bexil/startup.h"

#include "base/fatal.h"
#include "base/home_directory.h"
#include "base/path.h"
#include "commands/handlers.h"
#include "commands/values.h"

namespace cmd {
namespace {

// Adapts a to-do handler, which ends the process itself on failure, to the
// command line's handler type.
template <void (*handle)(cli::Command&, const std::vector<std::string>&)>
base::Status run(cli::Command& command, const std::vector<std::string>& args) {
  handle(command, args);
  return base::Status::OK();
}

}  // namespace

void buildCommandTree(CommandTree& t) {
  t.rootCmd.use = "bexil";
  t.rootCmd.summary = "A simple CLI todo application";
  t.rootCmd.description =
      "Bexil is a CLI application for managing your tasks.\n"
      "\t\tIt provides simple commands to add, list, complete, and remove todos.\n"
      "\t\tAll data is stored locally in a SQLite database.";

  t.addCmd.use = "add";
  t.addCmd.summary = "Add a new todo";
  t.addCmd.handler = run<commands::handleAdd>;

  t.listCmd.use = "list";
  t.listCmd.summary = "List all todos";
  t.listCmd.handler = run<commands::handleList>;

  t.completeCmd.use = "complete";
  t.completeCmd.summary = "Mark a todo as completed";
  t.completeCmd.handler = run<commands::handleComplete>;

  t.removeCmd.use = "remove";
  t.removeCmd.summary = "Remove a todo";
  t.removeCmd.handler = run<commands::handleRemove>;

  for (cli::Command* c : {&t.addCmd, &t.listCmd, &t.completeCmd, &t.removeCmd})
    t.rootCmd.addChild(c);

  t.addCmd.flags.addString("title", 't', &commands::title, "", "Title of the todo").required = true;
  t.addCmd.flags
      .addString("description", 'd', &commands::description, "", "Description of the todo")
      .required = true;
  t.completeCmd.flags.addInt("id", 'i', &commands::id, 0, "ID of the todo to complete").required =
      true;
  t.removeCmd.flags.addInt("id", 'i', &commands::id, 0, "ID of the todo to remove").required = true;

  cli::addBuiltInCommands(t.rootCmd, t.builtIns);
}

void startUp(CommandTree& tree) {
  const std::string home = base::homeDirectory();
  if (home.empty()) base::fatal(base::kNoHomeDirectory);
  const std::string dataDir = base::joinPath({home, ".bexil"});
  if (base::Status s = base::makeDirectories(base::realFileSystem(), dataDir, 0755); !s.ok())
    base::fatal(s.text());
  commands::dbPath = base::joinPath({dataDir, "todos.db"});
  buildCommandTree(tree);
}

}  // namespace cmd
