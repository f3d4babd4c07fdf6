#ifndef BEXIL_TESTS_SUPPORT_DATABASE_H_
#define BEXIL_TESTS_SUPPORT_DATABASE_H_

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The database file as another program sees it: rows read back through
// SQLite directly, the integrity check, quick bulk inserts and a second
// process that holds the file locked.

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

// Another process holding the database: a forked child with a connection of
// its own that runs `sql` (which opens a transaction and leaves it open, so
// the child keeps its locks), then waits until it is released or killed.
class LockHolder {
 public:
  LockHolder(const std::string& dbPath, const std::string& sql);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Whether `sql` ran and the child holds its locks; when not, why.
  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Commits the transaction, lets the child end and waits for it.
  void release();
  // Kills the child with SIGKILL in the middle of its transaction.
  void crash();

 private:
  pid_t pid_ = -1;
  int commandFd_ = -1;  // a byte written here tells the child to commit
  std::string error_;
};

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_DATABASE_H_
