#ifndef BEXIL_STORE_COLUMN_VALUE_H_
#define BEXIL_STORE_COLUMN_VALUE_H_

#include <cstdint>
#include <string>
#include <variant>

namespace store {

// One column of a result row as read from SQLite, copied out so that it
// outlives the next step: no value (NULL), an integer, a real number, a truth
// value (an integer in a column declared "boolean"), or bytes. TEXT and BLOB
// share the bytes form because every conversion treats them alike.
using ColumnValue = std::variant<std::monostate, int64_t, double, bool, std::string>;

}  // namespace store

#endif  // BEXIL_STORE_COLUMN_VALUE_H_
