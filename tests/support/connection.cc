/*
 * Wraps one SQLite handle, keeping an error from opening so that exec() and column() report it
 * instead of running SQL.
 */
#include "tests/support/connection.h"

#include <gtest/gtest.h>

namespace tests {

Connection::Connection(const std::string& path, int flags) {
  // SQLite gives a handle even for most failed opens, and the reason is read from it; it is null
  // only when memory ran out.
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
    error_ = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
}

// A handle from a failed open must be closed too; null is a no-op.
Connection::~Connection() { sqlite3_close_v2(db_); }

std::string Connection::exec(const std::string& sql) {
  if (!error_.empty()) return error_;
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
  std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
  // SQLite allocated the message, so it is freed here, after the copy.
  sqlite3_free(message);
  return text;
}

std::vector<std::string> Connection::column(const std::string& sql) {
  std::vector<std::string> values;
  sqlite3_stmt* statement = nullptr;
  if (!error_.empty() ||
      sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << (error_.empty() ? sqlite3_errmsg(db_) : error_);
    return values;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    // Tested here because columnText() gives "" for NULL and for empty text alike.
    values.push_back(sqlite3_column_type(statement, 0) == SQLITE_NULL ? "NULL"
                                                                      : columnText(statement, 0));
  }
  if (step != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
  sqlite3_finalize(statement);
  return values;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  // Fetched before the size, since this call may convert the value and the size must count the
  // converted bytes.
  const unsigned char* text = sqlite3_column_text(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  return text == nullptr
             ? ""
             : std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

}  // namespace tests
