// The commands that act on one to-do chosen by its id.

#include <string>

#include "base/fatal.h"
#include "base/output.h"
#include "commands/handlers.h"
#include "commands/values.h"
#include "store/store.h"

namespace {

// Runs `statement` on the to-do `id` and prints `done` (followed by the id
// and `doneEnd`) when a row matched, the not-found line otherwise.
void actOnTodo(std::string_view statement, const char* done, const char* doneEnd) {
  store::Store db = store::getDB(dbPath);
  store::ExecResult result;
  if (Status s = db.exec(statement, {id}, &result); !s.ok()) fatal(s.text());
  const std::string number = std::to_string(id);
  const std::string line = result.rowsAffected != 0 ? done + number + doneEnd
                                                    : "No todo found with ID " + number + "\n";
  if (Status s = writeOut(line); !s.ok()) fatal(s.text());
  db.close();
}

}  // namespace

void handleComplete(cli::Command&, const std::vector<std::string>&) {
  actOnTodo(store::kCompleteStatement, "Todo ", " marked as completed!\n");
}

void handleRemove(cli::Command&, const std::vector<std::string>&) {
  actOnTodo(store::kRemoveStatement, "Todo ", " removed successfully!\n");
}
