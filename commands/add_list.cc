// The commands that create and show to-dos.

#include <string>

#include "base/fatal.h"
#include "base/output.h"
#include "commands/handlers.h"
#include "commands/values.h"
#include "store/store.h"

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
    Status s = writeOut(pending_);
    pending_.clear();
    if (!s.ok()) fatal(s.text());
  }
  [[noreturn]] void fail(const Status& s) {
    flush();
    fatal(s.text());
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
bool printRows(store::Store& db, std::string_view query, store::Rows& rows,
               ListingOutput& out, std::string_view heading, Filter wanted) {
  if (Status s = db.query(query, &rows); !s.ok()) out.fail(s);
  out.add(heading);
  // The first step takes the read lock and may wait for another process.
  out.flush();
  bool printed = false;
  std::string entry;
  store::Todo todo;
  while (rows.next()) {
    if (Status s = rows.scan(&todo); !s.ok()) out.fail(s);
    if (!wanted(todo)) continue;
    entry.clear();
    appendTodo(entry, todo);
    out.add(entry);
    printed = true;
  }
  // A listing cut short by a failed read must not pass for a complete one.
  if (!rows.err().ok()) out.fail(rows.err());
  return printed;
}

}  // namespace

void handleAdd(cli::Command&, const std::vector<std::string>&) {
  store::Store db = store::getDB(dbPath);
  if (Status s = db.exec(store::kInsertStatement, {title, description}); !s.ok()) fatal(s.text());
  if (Status s = writeOut("Todo added successfully!\n"); !s.ok()) fatal(s.text());
  db.close();
}

void handleList(cli::Command&, const std::vector<std::string>&) {
  store::Store db = store::getDB(dbPath);
  ListingOutput out;
  store::Rows pending;
  if (!printRows(db, store::kListAllQuery, pending, out, "\nPending Todos:\n-------------\n",
                 [](const store::Todo& t) { return !t.Completed; }))
    out.add("No pending todos!\n\n");
  store::Rows completed;
  if (!printRows(db, store::kCompletedQuery, completed, out,
                 "Completed Todos:\n---------------\n", [](const store::Todo&) { return true; }))
    out.add("No completed todos!\n");
  out.flush();
  completed.close();
  pending.close();
  db.close();
}
