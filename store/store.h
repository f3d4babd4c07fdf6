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
// Every row, the completed ones too, though the listing's first pass shows
// only the pending ones: a row is pending when its value reads as false
// (0, a negative number, a false word that another program stored), which
// `WHERE completed = 0` would not select, and a row that can't be read
// ends the listing wherever it stands, in a completed row as well. Keep
// the filter in the handler.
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
// destructor closes the connection.
class Store {
 public:
  // A handle for no database; getDB fills it.
  Store() = default;
  // Makes a handle for the database at `path`; touches no file.
  explicit Store(std::string path) : path_(std::move(path)) {}

  // Runs one statement with positional arguments (the first binds to
  // parameter 1), stepping it once. On success fills `changes` if given.
  // Failures carry SQLite's error text. A failure of the commit's last step,
  // giving up the lock once the change is in the file for good, is no
  // failure: the change is stored. A failure to sync the directory once the
  // journal is gone is one, although every later command sees the change:
  // a power cut could still undo it (see decideCommitOutcome). Any other
  // failed statement changed nothing.
  base::Status execute(std::string_view sql, std::initializer_list<Arg> args,
                       Changes* changes = nullptr);

  // Prepares a query without parameters; its rows come from
  // rows->advance().
  base::Status query(std::string_view sql, Rows* rows);

  // Begins a read transaction that lasts until close(), and takes its
  // shared lock now, waiting within the busy timeout for a writer to
  // finish. Every query until then sees the file as it stood here and takes
  // no lock of its own; a writer that wants to commit meanwhile waits for
  // close(), within its own busy timeout.
  base::Status beginRead();

  // Closes the connection, which ends a read transaction and gives up its
  // lock; a failure to close is ignored. Closing twice does nothing.
  void close() { db_.reset(); }

 private:
  // Opens the connection with its settings if it is not open yet.
  base::Status connect();

  std::string path_;
  ConnectionPtr db_;
};

// Opens the database at `path` into `db` and runs the schema statement, so
// that the file and the table exist. A failure (the file can't be opened or
// created, is no database, or stays locked) carries SQLite's text, and `db`
// is then left without a connection.
base::Status getDB(const std::string& path, Store* db);

}  // namespace store

#endif  // BEXIL_STORE_STORE_H_
