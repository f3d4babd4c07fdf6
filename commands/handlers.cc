#include "commands/handlers.h"

#include <string>

#include "base/output.h"
#include "store/store.h"

namespace commands {
namespace {

// Collects the listing and writes it in large pieces: one write per to-do
// would make a long list slow. Whatever was collected is written at the end
// and before a failure is handed back, so output is never lost nor shown
// after an error that followed it.
class ListingOutput {
 public:
  // Collects `text`; writes out what was collected once it is large.
  base::Status add(std::string_view text) {
    pending_ += text;
    return pending_.size() >= kChunk ? flush() : base::Status::OK();
  }
  base::Status flush() {
    if (pending_.empty()) return base::Status::OK();
    base::Status s = base::writeOut(pending_);
    pending_.clear();
    return s;
  }
  // What to hand back for `failure`, once what was collected is written: a
  // failure to write it comes first.
  base::Status fail(const base::Status& failure) {
    base::Status written = flush();
    return written.ok() ? failure : written;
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

// Runs `query`, prints `heading` and the rows whose completion passes
// `wanted`, and sets `printed` to whether any row was printed. A row that
// can't be read, or a read that fails midway, ends the listing after what
// was printed so far.
template <typename Filter>
base::Status printRows(store::Store& db, std::string_view query, std::string_view heading,
                       Filter wanted, ListingOutput& out, bool* printed) {
  store::Rows rows;
  if (base::Status s = db.query(query, &rows); !s.ok()) return out.fail(s);
  if (base::Status s = out.add(heading); !s.ok()) return s;
  *printed = false;
  std::string entry;
  store::Todo todo;
  while (rows.advance()) {
    if (base::Status s = rows.read(&todo); !s.ok()) return out.fail(s);
    if (!wanted(todo)) continue;
    entry.clear();
    appendTodo(entry, todo);
    if (base::Status s = out.add(entry); !s.ok()) return s;
    *printed = true;
  }
  // A listing cut short by a failed read must not pass for a complete one.
  if (!rows.status().ok()) return out.fail(rows.status());
  return base::Status::OK();
}

// Runs `statement` on the to-do `id` and prints "Todo ID" and `doneEnd` when
// a row matched, the not-found line otherwise.
base::Status actOnTodo(const std::string& dbPath, std::string_view statement, int64_t id,
                       std::string_view doneEnd) {
  store::Store db;
  if (base::Status s = store::getDB(dbPath, &db); !s.ok()) return s;
  store::Changes changes;
  if (base::Status s = db.execute(statement, {id}, &changes); !s.ok()) return s;
  const std::string number = std::to_string(id);
  const std::string line = changes.changedRows != 0 ? "Todo " + number + std::string(doneEnd)
                                                    : "No todo found with ID " + number + "\n";
  if (base::Status s = base::writeOut(line); !s.ok()) return s;
  db.close();
  return base::Status::OK();
}

}  // namespace

base::Status handleAdd(const std::string& dbPath, std::string_view title,
                       std::string_view description) {
  store::Store db;
  if (base::Status s = store::getDB(dbPath, &db); !s.ok()) return s;
  if (base::Status s = db.execute(store::kInsertStatement, {title, description}); !s.ok()) return s;
  if (base::Status s = base::writeOut("Todo added successfully!\n"); !s.ok()) return s;
  db.close();
  return base::Status::OK();
}

base::Status handleList(const std::string& dbPath) {
  store::Store db;
  if (base::Status s = store::getDB(dbPath, &db); !s.ok()) return s;
  // Both passes read one state of the file. Otherwise a to-do completed
  // between them would be listed in both sections, and a completed one
  // removed between them in neither. The read lock is taken here, so the
  // only wait for another process comes before anything is printed.
  if (base::Status s = db.beginRead(); !s.ok()) return s;
  ListingOutput out;
  bool printed = false;
  // The pending pass reads the whole table and skips what reads as
  // completed: rows that another program left with values other than 0
  // and 1 must be read as values, not compared with 0, and a row that
  // can't be read must end the listing even when it is a completed one
  // (see kListAllQuery).
  if (base::Status s = printRows(
          db, store::kListAllQuery, "\nPending Todos:\n-------------\n",
          [](const store::Todo& t) { return !t.Completed; }, out, &printed);
      !s.ok())
    return s;
  if (!printed) {
    if (base::Status s = out.add("No pending todos!\n\n"); !s.ok()) return s;
  }
  if (base::Status s = printRows(
          db, store::kCompletedQuery, "Completed Todos:\n---------------\n",
          [](const store::Todo&) { return true; }, out, &printed);
      !s.ok())
    return s;
  if (!printed) {
    if (base::Status s = out.add("No completed todos!\n"); !s.ok()) return s;
  }
  // Writers wait for the read lock to go; closing gives it up before the
  // rest is written, which may wait on a slow reader of the output.
  db.close();
  return out.flush();
}

base::Status handleComplete(const std::string& dbPath, int64_t id) {
  return actOnTodo(dbPath, store::kCompleteStatement, id, " marked as completed!\n");
}

base::Status handleRemove(const std::string& dbPath, int64_t id) {
  return actOnTodo(dbPath, store::kRemoveStatement, id, " removed successfully!\n");
}

}  // namespace commands
