#ifndef BEXIL_STORE_STORE_H_
#define BEXIL_STORE_STORE_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/status.h"
#include "store/column_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One to-do as the list command reads it from a row of `todos`.
struct Todo {
  int64_t Id = 0;
  std::string Title;
  std::string Description;
  bool Completed = false;
};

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
struct ExecResult {
  int64_t lastInsertId = 0;
  int64_t rowsAffected = 0;
};

// The rows of a query, read one at a time. Owns the prepared statement; while
// it is open no other statement runs on the connection. Moves, never copies.
class Rows {
 public:
  Rows() = default;
  Rows(Rows&& other) noexcept;
  Rows& operator=(Rows&& other) noexcept;
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  ~Rows();

  // Steps to the following row; true when there is one. False at the end of
  // the rows and after a failure; either way the set has closed itself, and
  // a failure is kept for err().
  bool next();

  // Converts the current row's four columns into `todo`, in order; fails at
  // the first that can't be converted with "sql: Scan error on column index
  // N, name \"NAME\": REASON". Fields converted before it keep their values.
  Status scan(Todo* todo) const;

  // The failure that ended next(), if any.
  const Status& err() const { return err_; }

  // Finalizes the statement. Closing a closed set does nothing.
  void close();

 private:
  friend class Store;
  // Takes ownership of the prepared query `stmt` of connection `db`.
  Rows(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

  // Reads the columns' names and lower-cased declared types, once per set.
  void readColumnInfo();

  sqlite3* db_ = nullptr;  // the connection, for error texts; not owned
  sqlite3_stmt* stmt_ = nullptr;
  Status err_;
  std::vector<std::string> names_;
  std::vector<std::string> declTypes_;  // empty until the first row
  std::vector<ColumnValue> row_;        // the current row, kept to reuse its storage
  bool hasRow_ = false;                 // whether row_ holds a current row
};

// The store handle: at most one SQLite connection to one database file,
// opened by the first statement that needs it. Moves, never copies; the
// destructor closes the connection (a fatal failure ends the process before
// any destructor runs, which is what leaves the closing to the system).
class Store {
 public:
  // Makes a handle for the database at `path`; touches no file.
  explicit Store(std::string path);
  Store(Store&& other) noexcept;
  Store& operator=(Store&& other) noexcept;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

  // Runs one statement with positional arguments (the first binds to
  // parameter 1), stepping it once. On success fills `result` if given.
  // Failures carry SQLite's error text; a failed statement changed nothing.
  // A failure to give up the lock after the change was committed is no
  // failure: the change is stored, and the lock goes with the process.
  Status exec(std::string_view sql, std::initializer_list<Arg> args,
              ExecResult* result = nullptr);

  // Prepares a query without parameters; its rows come from rows->next().
  Status query(std::string_view sql, Rows* rows);

  // Closes the connection; a failure to close is ignored. Closing twice does
  // nothing.
  void close();

 private:
  // Opens the connection with its settings if it is not open yet.
  Status connect();

  std::string path_;
  sqlite3* db_ = nullptr;
};

// A store for the database at `path` whose schema statement has run, so the
// file and the table exist. Any failure is fatal: the fatal log line with its
// text and exit status 1. Never returns without a usable store.
Store getDB(const std::string& path);

}  // namespace store

#endif  // BEXIL_STORE_STORE_H_
