#ifndef BEXIL_STORE_STORE_H_
#define BEXIL_STORE_STORE_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/status.h"
#include "store/handles.h"
#include "store/rows.h"

namespace store {

// The system's statements, byte for byte. The schema text is kept by SQLite
// inside the file as the table's definition, so it must never change.
inline constexpr std::string_view kSchemaStatement =
    "CREATE TABLE IF NOT EXISTS todos (\n"
    "\t\tid INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "\t\ttitle TEXT NOT NULL,\n"
    "\t\tdescription TEXT,\n"
    "\t\tcompleted BOOLEAN DEFAULT 0\n"
    "\t);";
inline constexpr std::string_view kInsertStatement =
    "INSERT INTO todos (title, description) VALUES (?, ?)";
inline constexpr std::string_view kListAllQuery =
    "SELECT id, title, description, completed FROM todos ORDER BY completed, id";
inline constexpr std::string_view kCompletedQuery =
    "SELECT id, title, description, completed FROM todos WHERE completed = 1 ORDER BY id";
inline constexpr std::string_view kCompleteStatement =
    "UPDATE todos SET completed = 1 WHERE id = ?";
inline constexpr std::string_view kRemoveStatement = "DELETE FROM todos WHERE id = ?";

// A value bound to a statement parameter: a text (bound with its length, so
// an empty text stays an empty text, never NULL) or a 64-bit integer.
using Arg = std::variant<std::string_view, int64_t>;

// What running a statement changed.
struct Changes {
  // Rows the statement inserted, updated or deleted (not counting what
  // triggers or foreign keys did).
  int64_t changedRows = 0;
};

// The store handle: at most one SQLite connection to one database file,
// opened by the first statement that needs it. Moves, never copies; the
// destructor closes the connection (a fatal failure ends the process before
// any destructor runs, which is what leaves the closing to the system).
class Store {
 public:
  // Makes a handle for the database at `path`; touches no file.
  explicit Store(std::string path) : path_(std::move(path)) {}

  // Runs one statement with positional arguments (the first binds to
  // parameter 1), stepping it once. On success fills `changes` if given.
  // Failures carry SQLite's error text; a failed statement changed nothing.
  // A failure of the commit's last steps after the change reached the file
  // (giving up the lock, syncing the directory once the journal is gone) is
  // no failure: the change is stored (see decideCommitOutcome).
  base::Status execute(std::string_view sql, std::initializer_list<Arg> args,
                       Changes* changes = nullptr);

  // Prepares a query without parameters; its rows come from
  // rows->advance().
  base::Status query(std::string_view sql, Rows* rows);

  // Closes the connection; a failure to close is ignored. Closing twice does
  // nothing.
  void close() { db_.reset(); }

 private:
  // Opens the connection with its settings if it is not open yet.
  base::Status connect();

  std::string path_;
  ConnectionPtr db_;
};

// A store for the database at `path` whose schema statement has run, so the
// file and the table exist. Any failure is fatal: the fatal log line with its
// text and exit status 1. Never returns without a usable store.
Store getDB(const std::string& path);

}  // namespace store

#endif  // BEXIL_STORE_STORE_H_
