/*
 * Releases SQLite handles; both calls discard the result code SQLite returns.
 */
#include "store/handles.h"

#include <sqlite3.h>

namespace store {

void CloseConnection::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void FinalizeStatement::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

}  // namespace store
