#ifndef BEXIL_STORE_HANDLES_H_
#define BEXIL_STORE_HANDLES_H_

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Owning pointers to SQLite's two kinds of handle, so that every way out of
// a scope, and every move, releases each handle exactly once.

namespace store {

// Closes a connection with sqlite3_close_v2, which puts the closing off
// while statements of the connection are still unfinalized. A failure to
// close is ignored.
struct CloseConnection {
  void operator()(sqlite3* db) const;
};
using ConnectionPtr = std::unique_ptr<sqlite3, CloseConnection>;

// Finalizes a prepared statement.
struct FinalizeStatement {
  void operator()(sqlite3_stmt* stmt) const;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

}  // namespace store

#endif  // BEXIL_STORE_HANDLES_H_
