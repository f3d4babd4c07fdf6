/*
 * Steps a query and turns its rows into to-dos. advance() copies the current row into row_, and
 * read() converts that copy. The step that finds no further row closes the set, after which read()
 * fails.
 */
#include "store/rows.h"

#include <sqlite3.h>

#include <utility>

#include "base/ascii.h"
#include "store/scan.h"
#include "store/sqlite_error.h"

namespace store {

void Rows::readColumnInfo() {
  const int count = sqlite3_column_count(stmt_.get());
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(stmt_.get(), i);
    names_.emplace_back(name != nullptr ? name : "");
    const char* decl = sqlite3_column_decltype(stmt_.get(), i);
    std::string type = decl != nullptr ? decl : "";
    base::lowerAscii(type);
    declTypes_.push_back(std::move(type));
  }
}

bool Rows::advance() {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) {
    // Only after a step, since the first one may prepare the statement anew with other columns.
    if (declTypes_.empty()) readColumnInfo();
    row_.resize(declTypes_.size());
    for (std::size_t i = 0; i < declTypes_.size(); ++i)
      readColumn(stmt_.get(), static_cast<int>(i), declTypes_[i], &row_[i]);
    return true;
  }
  // The text is taken before close(), which gives up the handle that leads to the connection.
  if (rc != SQLITE_DONE)
    failure_ = base::Status::Error(sqliteErrorText(sqlite3_db_handle(stmt_.get())));
  close();
  return false;
}

base::Status Rows::read(Todo* todo) const {
  if (!hasRow()) return base::Status::Error("sql: Scan called without a current row");
  return readTodo(row_, names_, todo);
}

}  // namespace store
