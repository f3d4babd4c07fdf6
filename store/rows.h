#ifndef BEXIL_STORE_ROWS_H_
#define BEXIL_STORE_ROWS_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/status.h"
#include "store/column_value.h"
#include "store/handles.h"

namespace store {

// One to-do as the list command reads it from a row of `todos`.
struct Todo {
  int64_t Id = 0;
  std::string Title;
  std::string Description;
  bool Completed = false;
};

class Store;

// The rows of a query, read one at a time:
//
//   while (rows.advance()) { if (Status s = rows.read(&todo); !s.ok()) ... }
//   if (!rows.status().ok()) ...  // the rows ended early
//
// Owns the prepared statement; while it is open no other statement runs on
// the connection. Moves, never copies.
class Rows {
 public:
  Rows() = default;

  // Steps to the following row; true when there is one. False at the end of
  // the rows and after a failure; either way the set has closed itself, and
  // a failure is kept for status().
  bool advance();

  // Converts the current row's four columns into `todo`, in order; fails at
  // the first that can't be converted with "sql: Scan error on column index
  // N, name \"NAME\": REASON". Fields converted before it keep their values.
  base::Status read(Todo* todo) const;

  // The failure that ended advance(), if any; OK otherwise.
  const base::Status& status() const { return failure_; }

  // Finalizes the statement. Closing a closed set does nothing.
  void close() { stmt_.reset(); }

 private:
  friend class Store;
  // Takes ownership of a prepared query.
  explicit Rows(StatementPtr stmt) : stmt_(std::move(stmt)) {}

  // Whether row_ holds a current row: one was read, and the set is open.
  bool hasRow() const { return stmt_ != nullptr && !row_.empty(); }
  // Reads the columns' names and lower-cased declared types, once per set.
  void readColumnInfo();

  StatementPtr stmt_;
  base::Status failure_;
  std::vector<std::string> names_;
  std::vector<std::string> declTypes_;  // empty until the first row
  std::vector<ColumnValue> row_;        // the current row, kept to reuse its storage
};

}  // namespace store

#endif  // BEXIL_STORE_ROWS_H_
