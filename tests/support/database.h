#ifndef BEXIL_TESTS_SUPPORT_DATABASE_H_
#define BEXIL_TESTS_SUPPORT_DATABASE_H_

#include <cstdint>
#include <string>
#include <vector>

// The database file as another program sees it: rows read back through
// SQLite directly, the integrity check and quick bulk inserts. (A second
// process that holds the file locked is in lock_holder.h.)

namespace tests {

// One row of `todos`, read without the program.
struct StoredTodo {
  int64_t id = 0;
  std::string title;
  std::string description;
  int64_t completed = 0;
};

// All rows of `todos` in id order. A failure to read is a test failure and
// gives what was read before it.
std::vector<StoredTodo> readTodos(const std::string& dbPath);

// The answer of PRAGMA integrity_check, its rows joined by newlines ("ok"
// for a sound file), or the reason the check could not run.
std::string integrityCheck(const std::string& dbPath);

// Runs `sql` (any number of statements) on the file; "" on success, else
// SQLite's message.
std::string runSql(const std::string& dbPath, const std::string& sql);

// Inserts `todos` (their ids are left to SQLite) in one transaction; "" on
// success, else SQLite's message.
std::string insertTodos(const std::string& dbPath, const std::vector<StoredTodo>& todos);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_DATABASE_H_
