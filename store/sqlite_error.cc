#include "store/sqlite_error.h"

#include <sqlite3.h>

#include <cerrno>

#include "base/errno_text.h"
#include "base/native_error_text.h"

namespace store {

std::string sqliteErrorText(sqlite3* db) {
  // SQLite answers these calls for a null handle as for a failed allocation.
  std::string text = sqlite3_errmsg(db);
  const int code = sqlite3_errcode(db) & 0xff;
  if (text.empty()) text = sqlite3_errstr(code);
  // Only these failures come from the operating system; for them the
  // system's reason is what tells the user what to fix.
  const bool fromSystem =
      code == SQLITE_CANTOPEN ||
      (code == SQLITE_IOERR && sqlite3_extended_errcode(db) != SQLITE_IOERR_NOMEM);
  if (fromSystem) {
    const int err = sqlite3_system_errno(db);
    if (sqlite3_extended_errcode(db) == SQLITE_CANTOPEN_ISDIR) {
      // SQLite's Windows layer refuses a directory before asking the
      // system, so its system error is left over from an earlier call; say
      // what other systems say.
      text += ": " + base::systemErrorText(EISDIR);
    } else if (err != 0) {
      text += ": " + base::nativeErrorText(err);
    }
  }
  return text;
}

}  // namespace store
