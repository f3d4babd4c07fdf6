#ifndef BEXIL_STORE_SCAN_H_
#define BEXIL_STORE_SCAN_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "store/column_value.h"
#include "store/rows.h"

struct sqlite3_stmt;

namespace store {

// Reads column `index` of the current row of `stmt` by its storage class
// into `*out`, reusing the storage a text held before. `declType` is the
// column's declared type in lower case: an integer in a column declared
// exactly "boolean" becomes a truth value (true when > 0).
void readColumn(sqlite3_stmt* stmt, int index, const std::string& declType, ColumnValue* out);

// Converts `row` (id, title, description, completed) into `todo`, in that
// order, stopping at the first column that can't be converted with
// "sql: Scan error on column index N, name \"NAME\": REASON", NAME taken from
// `names`. Fields converted before the failure keep their new values.
base::Status readTodo(const std::vector<ColumnValue>& row, const std::vector<std::string>& names,
                      Todo* todo);

}  // namespace store

#endif  // BEXIL_STORE_SCAN_H_
