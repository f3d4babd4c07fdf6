#include <sqlite3.h>

#include <utility>

#include "base/ascii.h"
#include "store/scan.h"
#include "store/sqlite_error.h"
#include "store/store.h"

namespace store {

Rows::Rows(Rows&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      err_(std::move(other.err_)),
      names_(std::move(other.names_)),
      declTypes_(std::move(other.declTypes_)),
      row_(std::move(other.row_)),
      hasRow_(std::exchange(other.hasRow_, false)) {}

Rows& Rows::operator=(Rows&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    err_ = std::move(other.err_);
    names_ = std::move(other.names_);
    declTypes_ = std::move(other.declTypes_);
    row_ = std::move(other.row_);
    hasRow_ = std::exchange(other.hasRow_, false);
  }
  return *this;
}

Rows::~Rows() { close(); }

void Rows::readColumnInfo() {
  const int count = sqlite3_column_count(stmt_);
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(stmt_, i);
    names_.emplace_back(name != nullptr ? name : "");
    const char* decl = sqlite3_column_decltype(stmt_, i);
    std::string type = decl != nullptr ? decl : "";
    lowerAscii(type);
    declTypes_.push_back(std::move(type));
  }
}

bool Rows::next() {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    if (declTypes_.empty()) readColumnInfo();
    row_.resize(declTypes_.size());
    for (std::size_t i = 0; i < declTypes_.size(); ++i)
      readColumn(stmt_, static_cast<int>(i), declTypes_[i], &row_[i]);
    hasRow_ = true;
    return true;
  }
  if (rc != SQLITE_DONE) {
    sqlite3_reset(stmt_);
    err_ = Status::Error(sqliteErrorText(db_));
  }
  close();
  return false;
}

Status Rows::scan(Todo* todo) const {
  if (!hasRow_) return Status::Error("sql: Scan called without a current row");
  return scanTodo(row_, names_, todo);
}

void Rows::close() {
  if (stmt_ != nullptr) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  db_ = nullptr;
  hasRow_ = false;
}

}  // namespace store
