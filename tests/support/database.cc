/*
 * Reads, checks and fills a database file straight through SQLite, each function on a connection
 * of its own that closes on return. readTodos() reports a failure to the running test, while the
 * others hand it back as text, so their callers must look at the result.
 */
#include "tests/support/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/connection.h"

namespace tests {

std::vector<StoredTodo> readTodos(const std::string& dbPath) {
  std::vector<StoredTodo> todos;
  // Read-only and without the create flag, so a missing file is an error and isn't made here.
  Connection connection(dbPath, SQLITE_OPEN_READONLY);
  if (!connection.error().empty()) {
    ADD_FAILURE() << "open " << dbPath << ": " << connection.error();
    return todos;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection.db(),
                         "SELECT id, title, description, completed FROM todos ORDER BY id", -1,
                         &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "reading todos: " << sqlite3_errmsg(connection.db());
    return todos;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    todos.push_back({sqlite3_column_int64(statement, 0), columnText(statement, 1),
                     columnText(statement, 2), sqlite3_column_int64(statement, 3)});
  }
  // The loop ends at the first code that isn't a row; only SQLITE_DONE means that all rows were
  // read.
  if (step != SQLITE_DONE) ADD_FAILURE() << "reading todos: " << sqlite3_errmsg(connection.db());
  sqlite3_finalize(statement);
  return todos;
}

std::string integrityCheck(const std::string& dbPath) {
  Connection connection(dbPath, SQLITE_OPEN_READONLY);
  if (!connection.error().empty()) return "cannot open: " + connection.error();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection.db(), "PRAGMA integrity_check", -1, &statement, nullptr) !=
      SQLITE_OK)
    return std::string("cannot check: ") + sqlite3_errmsg(connection.db());
  std::string answer;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    // Newlines go between rows only, so a single row "ok" comes back as exactly "ok".
    if (!answer.empty()) answer += '\n';
    answer += columnText(statement, 0);
  }
  // A check that breaks off keeps the rows gathered so far and adds the reason, so its answer can
  // never equal "ok".
  if (step != SQLITE_DONE)
    answer += std::string("\ncheck failed: ") + sqlite3_errmsg(connection.db());
  sqlite3_finalize(statement);
  return answer;
}

std::string runSql(const std::string& dbPath, const std::string& sql) {
  Connection connection(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!connection.error().empty()) return connection.error();
  return connection.exec(sql);
}

std::string insertTodos(const std::string& dbPath, const std::vector<StoredTodo>& todos) {
  Connection connection(dbPath, SQLITE_OPEN_READWRITE);
  if (!connection.error().empty()) return connection.error();
  // One transaction spares a commit per row and makes the insert all or nothing.
  if (std::string error = connection.exec("BEGIN"); !error.empty()) return error;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(connection.db(),
                         "INSERT INTO todos (title, description, completed) VALUES (?, ?, ?)", -1,
                         &insert, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(connection.db());
  std::string error;
  for (const StoredTodo& todo : todos) {
    // The length is passed, so zero bytes inside the text are kept; SQLITE_TRANSIENT makes SQLite
    // take its own copy.
    sqlite3_bind_text(insert, 1, todo.title.data(), static_cast<int>(todo.title.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, todo.description.data(), static_cast<int>(todo.description.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 3, todo.completed);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      error = sqlite3_errmsg(connection.db());
      break;
    }
    // A statement must be reset before it can be bound and stepped again for the next row.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // After a failed row no COMMIT is sent, and closing the connection rolls back the rows before
  // it. An empty list just commits an empty transaction.
  return error.empty() ? connection.exec("COMMIT") : error;
}

}  // namespace tests
