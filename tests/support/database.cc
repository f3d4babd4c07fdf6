/*
 * Opens SQLite directly to read, check, change and fill a database file, and forks a child that
 * keeps a transaction open on it. Each helper makes its own short-lived connection, so calls share
 * nothing but the file. The lock holder uses two pipes: the child reports on one and closes it,
 * then waits on the other for the order to commit. A caller checks `ready()`, then calls
 * `release()` to commit or `crash()` to kill; the destructor kills a child that got neither.
 */
#include "tests/support/database.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/program.h"

namespace tests {

namespace {

// One connection, closed when the object dies.
struct Connection {
  sqlite3* db = nullptr;
  Connection(const std::string& path, int flags) {
    // SQLite usually hands back a handle even when opening fails: it carries the message and must
    // still be closed. It is null only when memory ran out.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    }
  }
  // Closing rolls back a transaction that is still open; a null handle is ignored.
  ~Connection() { sqlite3_close_v2(db); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs `sql`; "" or SQLite's message.
  std::string exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
    // The message is SQLite's own allocation, so it is copied before it is freed.
    std::string text = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return text;
  }

  std::string error;
};

std::string columnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  // Asked for after the text, so that it counts UTF-8 bytes; NUL bytes inside the text are kept.
  const int size = sqlite3_column_bytes(statement, column);
  return text == nullptr
             ? ""
             : std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

// Writes one byte to `fd`, ignoring a reader that has gone.
void sendByte(int fd, char byte) {
  ssize_t ignored = write(fd, &byte, 1);
  (void)ignored;
}

// In the forked child: takes the locks by running `sql`, reports on `readyFd`
// ("" for success, else the reason), waits for a byte on `commandFd` and
// commits. Never returns.
[[noreturn]] void holdLocks(const std::string& dbPath, const std::string& sql, int readyFd,
                            int commandFd) {
  std::string error;
  {
    Connection connection(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    error = connection.error.empty() ? connection.exec(sql) : connection.error;
    // An empty report would look like a child that died before writing, so success needs a byte of
    // its own.
    if (error.empty()) error = "\n";  // only the newline: ready
    ssize_t ignored = write(readyFd, error.data(), error.size());
    (void)ignored;
    // Closing gives the parent end of file, which completes the report.
    close(readyFd);
    char byte = 0;
    // Only an interrupted read is retried; a byte or end of file ends the wait.
    while (read(commandFd, &byte, 1) < 0 && errno == EINTR) {
    }
    if (error == "\n") error = connection.exec("COMMIT");
  }
  // _exit skips the exit handlers and stdio buffers inherited from the test process. It runs no
  // destructors either, so the block above closes the connection first.
  _exit(error.empty() ? 0 : 1);
}

}  // namespace

std::vector<StoredTodo> readTodos(const std::string& dbPath) {
  std::vector<StoredTodo> todos;
  Connection connection(dbPath, SQLITE_OPEN_READONLY);
  if (!connection.error.empty()) {
    ADD_FAILURE() << "open " << dbPath << ": " << connection.error;
    return todos;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection.db,
                         "SELECT id, title, description, completed FROM todos ORDER BY id", -1,
                         &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "reading todos: " << sqlite3_errmsg(connection.db);
    return todos;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    todos.push_back({sqlite3_column_int64(statement, 0), columnText(statement, 1),
                     columnText(statement, 2), sqlite3_column_int64(statement, 3)});
  }
  if (step != SQLITE_DONE) ADD_FAILURE() << "reading todos: " << sqlite3_errmsg(connection.db);
  sqlite3_finalize(statement);
  return todos;
}

std::string integrityCheck(const std::string& dbPath) {
  Connection connection(dbPath, SQLITE_OPEN_READONLY);
  if (!connection.error.empty()) return "cannot open: " + connection.error;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection.db, "PRAGMA integrity_check", -1, &statement, nullptr) !=
      SQLITE_OK)
    return std::string("cannot check: ") + sqlite3_errmsg(connection.db);
  std::string answer;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    if (!answer.empty()) answer += '\n';
    answer += columnText(statement, 0);
  }
  if (step != SQLITE_DONE)
    answer += std::string("\ncheck failed: ") + sqlite3_errmsg(connection.db);
  sqlite3_finalize(statement);
  return answer;
}

std::string runSql(const std::string& dbPath, const std::string& sql) {
  Connection connection(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!connection.error.empty()) return connection.error;
  return connection.exec(sql);
}

std::string insertTodos(const std::string& dbPath, const std::vector<StoredTodo>& todos) {
  // Without the create flag a missing file is an error here, unlike in runSql.
  Connection connection(dbPath, SQLITE_OPEN_READWRITE);
  if (!connection.error.empty()) return connection.error;
  if (std::string error = connection.exec("BEGIN"); !error.empty()) return error;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(connection.db,
                         "INSERT INTO todos (title, description, completed) VALUES (?, ?, ?)", -1,
                         &insert, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(connection.db);
  std::string error;
  for (const StoredTodo& todo : todos) {
    sqlite3_bind_text(insert, 1, todo.title.data(), static_cast<int>(todo.title.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, todo.description.data(), static_cast<int>(todo.description.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 3, todo.completed);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      error = sqlite3_errmsg(connection.db);
      break;
    }
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // After a failed insert nothing is committed and closing the connection rolls back: if the third
  // of three rows fails, none is stored.
  return error.empty() ? connection.exec("COMMIT") : error;
}

LockHolder::LockHolder(const std::string& dbPath, const std::string& sql) {
  int ready[2];
  int command[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return;
  }
  if (pipe2(command, O_CLOEXEC) != 0) {
    close(ready[0]);
    close(ready[1]);
    error_ = "pipe failed";
    return;
  }
  // The fork comes before any connection is opened here, since a SQLite connection must not be
  // carried across one.
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    close(command[1]);
    holdLocks(dbPath, sql, ready[1], command[0]);
  }
  // If the parent kept this write end open, the read loop below would never see end of file.
  close(ready[1]);
  close(command[0]);
  commandFd_ = command[1];
  if (pid_ < 0) {
    error_ = "fork failed";
    close(ready[0]);
    return;
  }
  std::string answer;
  char buffer[512];
  ssize_t n = 0;
  while ((n = read(ready[0], buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  close(ready[0]);
  error_ = answer == "\n" ? "" : answer.empty() ? "the lock holder died" : answer;
}

LockHolder::~LockHolder() {
  if (pid_ > 0) crash();
  if (commandFd_ >= 0) close(commandFd_);
}

void LockHolder::release() {
  if (pid_ <= 0) return;
  sendByte(commandFd_, 'c');
  // The child exits with 0 only when its COMMIT succeeded.
  EXPECT_EQ(exitStatus(waitRaw(pid_)), 0) << "the lock holder could not commit";
  pid_ = -1;
}

void LockHolder::crash() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Waiting ensures the child has ended, and its file locks with it, before this returns.
  waitRaw(pid_);
  pid_ = -1;
}

}  // namespace tests
