#ifndef BEXIL_TESTS_SUPPORT_CONNECTION_H_
#define BEXIL_TESTS_SUPPORT_CONNECTION_H_

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tests {

// A connection of "another program" to a database file, straight through
// SQLite: it sets up what the program never writes itself, reads back what
// the program wrote, and holds locks. Closed when the object dies.
class Connection {
 public:
  // Opens `path` with `flags`; a failure is kept in error().
  explicit Connection(const std::string& path,
                      int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // "" when the file is open, else SQLite's reason.
  const std::string& error() const { return error_; }
  sqlite3* db() const { return db_; }

  // Runs `sql` (any number of statements); "" on success, else SQLite's
  // message.
  std::string exec(const std::string& sql);

  // The first column of every row of `sql` as text, "NULL" for no value. A
  // failure is a test failure and gives the rows read before it.
  std::vector<std::string> column(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
  std::string error_;
};

// The text of `column` of the row `statement` stands on, "" for no value.
std::string columnText(sqlite3_stmt* statement, int column);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_CONNECTION_H_
