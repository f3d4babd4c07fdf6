#include "commands/handlers.h"

#include <string>

#include "base/fatal.h"
#include "base/output.h"
#include "store/store.h"

namespace commands {
namespace {

// Collects the listing and writes it in large pieces: one write per to-do
// would make a long list slow. Whatever was collected is written before the
// process may wait on a lock, before any failure is reported and at the
// end, so output is never lost nor shown after an error that followed it.
class ListingOutput {
 public:
  void add(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kChunk) flush();
  }
  void flush() {
    if (pending_.empty()) return;
    base::Status s = base::writeOut(pending_);
    pending_.clear();
    if (!s.ok()) base::fatal(s.text());
  }
  [[noreturn]] void fail(const base::Status& s) {
    flush();
    base::fatal(s.text());
  }

 private:
  static constexpr size_t kChunk = 64 * 1024;
  std::string pending_;
};

void appendTodo(std::string& out, const store::Todo& todo) {
  out += '[';
  out += std::to_string(todo.Id);
  out += "] ";
  out += todo.Title;
  out += "\n    ";
  out += todo.Description;
  out += "\n\n";
}

// Runs `query` and prints the rows whose completion passes `wanted`;
// returns whether any row was printed. A row that can't be read, or a read
// that fails midway, ends the process after what was printed so far.
template <typename Filter>
bool printRows(store::Store& db, std::string_view query, ListingOutput& out,
               std::string_view heading, Filter wanted) {
  store::Rows rows;
  if (base::Status s = db.query(query, &rows); !s.ok()) out.fail(s);
  out.add(heading);
  // The first step takes the read lock and may wait for another process.
  out.flush();
  bool printed = false;
  std::string entry;
  store::Todo todo;
  while (rows.advance()) {
    if (base::Status s = rows.read(&todo); !s.ok()) out.fail(s);
    if (!wanted(todo)) continue;
    entry.clear();
    appendTodo(entry, todo);
    out.add(entry);
    printed = true;
  }
  // A listing cut short by a failed read must not pass for a complete one.
  if (!rows.status().ok()) out.fail(rows.status());
  return printed;
}

// Runs `statement` on the to-do `id` and prints "Todo ID" and `doneEnd` when
// a row matched, the not-found line otherwise.
void actOnTodo(const std::string& dbPath, std::string_view statement, int64_t id,
               std::string_view doneEnd) {
  store::Store db = store::getDB(dbPath);
  store::Changes changes;
  if (base::Status s = db.execute(statement, {id}, &changes); !s.ok()) base::fatal(s.text());
  const std::string number = std::to_string(id);
  const std::string line = changes.changedRows != 0 ? "Todo " + number + std::string(doneEnd)
                                                    : "No todo found with ID " + number + "\n";
  if (base::Status s = base::writeOut(line); !s.ok()) base::fatal(s.text());
  db.close();
}

}  // namespace

void handleAdd(const std::string& dbPath, std::string_view title, std::string_view description) {
  store::Store db = store::getDB(dbPath);
  if (base::Status s = db.execute(store::kInsertStatement, {title, description}); !s.ok())
    base::fatal(s.text());
  if (base::Status s = base::writeOut("Todo added successfully!\n"); !s.ok()) base::fatal(s.text());
  db.close();
}

void handleList(const std::string& dbPath) {
  store::Store db = store::getDB(dbPath);
  ListingOutput out;
  if (!printRows(db, store::kListAllQuery, out, "\nPending Todos:\n-------------\n",
                 [](const store::Todo& t) { return !t.Completed; }))
    out.add("No pending todos!\n\n");
  if (!printRows(db, store::kCompletedQuery, out, "Completed Todos:\n---------------\n",
                 [](const store::Todo&) { return true; }))
    out.add("No completed todos!\n");
  out.flush();
  db.close();
}

void handleComplete(const std::string& dbPath, int64_t id) {
  actOnTodo(dbPath, store::kCompleteStatement, id, " marked as completed!\n");
}

void handleRemove(const std::string& dbPath, int64_t id) {
  actOnTodo(dbPath, store::kRemoveStatement, id, " removed successfully!\n");
}

}  // namespace commands
