#ifndef BEXIL_STORE_SQLITE_ERROR_H_
#define BEXIL_STORE_SQLITE_ERROR_H_

#include <string>

struct sqlite3;

namespace store {

// The text of the failure that `db` recorded last; call it right after the
// failing call, before anything else uses the connection. SQLite's message
// (or the standard text of the result code when the message is empty), and
// for a failure to open or an I/O error ": " and the system error text of
// the error number SQLite saw, if it saw one. A null `db` (an open that could
// not even allocate a connection) gives "out of memory".
std::string sqliteErrorText(sqlite3* db);

}  // namespace store

#endif  // BEXIL_STORE_SQLITE_ERROR_H_
