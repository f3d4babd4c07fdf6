#include "store/store.h"

#include <sqlite3.h>

#include <cstdint>
#include <utility>

#include "base/long_path.h"
#include "store/commit_outcome.h"
#include "store/sqlite_error.h"

namespace store {

namespace {

// Read-write, create if missing, URI names, serialized threading mode.
constexpr int kOpenFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
static_assert(kOpenFlags == 0x10046);

// Run on every new connection, in this order. The last one makes SQLite load
// the schema, so a file that is no database, or one kept locked, shows here.
// EXTRA syncs the journal before its header is trusted and the directory
// once the journal is deleted, so a power cut can neither damage the file
// nor bring back the journal of a command that has reported success (the
// power-cut replay in tests/robustness shows both).
constexpr const char* kConnectionSettings[] = {
    "PRAGMA busy_timeout = 5000;",
    "PRAGMA locking_mode = NORMAL;",
    "PRAGMA synchronous = EXTRA;",
};

// SQLite's "copy the bytes now" destructor marker; its own macro for it is an
// old-style cast.
const sqlite3_destructor_type kCopyBytes =
    reinterpret_cast<sqlite3_destructor_type>(static_cast<intptr_t>(-1));

// The name under which SQLite finds the file `path`. URI names are enabled,
// so SQLite would read a name beginning with "file:" as a URI (options after
// "?", %-escapes) rather than as the file it names; such a name is always
// relative, and "./" in front makes it a plain name of the same file. Every
// other name is plain already and goes unchanged.
std::string fileNameForSqlite(const std::string& path) {
  // On Windows a long path goes in its extended form ("\\?\C:\...", never a
  // URI): SQLite's Windows layer hands the name, and the journal's made from
  // it, to the file calls as they are.
  const std::string& name = base::longPathName(path);
  if (name.starts_with("file:")) return "./" + name;
  return name;
}

base::Status bindArgs(sqlite3* db, sqlite3_stmt* stmt, std::initializer_list<Arg> args) {
  int position = 1;
  for (const Arg& arg : args) {
    int rc;
    if (const auto* text = std::get_if<std::string_view>(&arg)) {
      // A null pointer would bind NULL; an empty text must stay a text.
      const char* bytes = text->data() != nullptr ? text->data() : "";
      rc = sqlite3_bind_text64(stmt, position, bytes, text->size(), kCopyBytes, SQLITE_UTF8);
    } else {
      rc = sqlite3_bind_int64(stmt, position, std::get<int64_t>(arg));
    }
    if (rc != SQLITE_OK) return base::Status::Error(sqliteErrorText(db));
    ++position;
  }
  return base::Status::OK();
}

// What SQLite's hooks reported while one statement ran: whether it began to
// commit the statement's transaction, and how many rows of the table it
// changed (SQLite's own count is lost when the commit reports a failure).
struct CommitWatch {
  bool committing = false;
  int64_t changedRows = 0;
};

int noteCommit(void* watch) {
  static_cast<CommitWatch*>(watch)->committing = true;
  return 0;  // go on with the commit
}

void noteChange(void* watch, int, const char*, const char*, sqlite3_int64) {
  ++static_cast<CommitWatch*>(watch)->changedRows;
}

}  // namespace

base::Status Store::connect() {
  if (db_ != nullptr) return base::Status::OK();
  if (sqlite3_threadsafe() == 0)
    return base::Status::Error("sqlite library was not compiled for thread-safe operation");
  sqlite3* opened = nullptr;
  // The default file layer on every system. On Windows it takes a database
  // whose full name, and its journal's, fit in 1040 bytes of UTF-8: room for
  // the extended form of a home of 250 characters in any script (of about
  // 1000 in ASCII). Its "win32-longpath" sibling would take 65534 bytes,
  // but SQLite reads the name of a super-journal that a hot journal gives,
  // of up to that length, into a buffer of one page (4 KiB by default): a
  // damaged journal could then make it write past the buffer.
  const int rc = sqlite3_open_v2(fileNameForSqlite(path_).c_str(), &opened, kOpenFlags, nullptr);
  // Owned at once: a failed open may still hand back a connection to close.
  ConnectionPtr db(opened);
  if (rc != SQLITE_OK) return base::Status::Error(sqliteErrorText(db.get()));
  for (const char* setting : kConnectionSettings) {
    if (sqlite3_exec(db.get(), setting, nullptr, nullptr, nullptr) != SQLITE_OK)
      return base::Status::Error(sqliteErrorText(db.get()));
  }
  db_ = std::move(db);
  return base::Status::OK();
}

base::Status Store::execute(std::string_view sql, std::initializer_list<Arg> args,
                            Changes* changes) {
  if (base::Status s = connect(); !s.ok()) return s;
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &prepared, nullptr) !=
      SQLITE_OK)
    return base::Status::Error(sqliteErrorText(db_.get()));
  StatementPtr stmt(prepared);
  if (base::Status s = bindArgs(db_.get(), stmt.get(), args); !s.ok()) return s;
  CommitWatch watch;
  sqlite3_commit_hook(db_.get(), noteCommit, &watch);
  sqlite3_update_hook(db_.get(), noteChange, &watch);
  // A text holding no statement prepares to nothing, and running it does
  // nothing.
  const int rc = stmt != nullptr ? sqlite3_step(stmt.get()) : SQLITE_DONE;
  sqlite3_update_hook(db_.get(), nullptr, nullptr);
  sqlite3_commit_hook(db_.get(), nullptr, nullptr);
  // Whether the change is stored, and how many rows it changed, is decided
  // once from all that SQLite reported, before the text of its failure.
  const CommitOutcome outcome =
      decideCommitOutcome({.stepCode = rc,
                           .extendedCode = sqlite3_extended_errcode(db_.get()),
                           .commitBegun = watch.committing,
                           .countedRows = sqlite3_changes(db_.get()),
                           .watchedRows = watch.changedRows});
  if (!outcome.stored) return base::Status::Error(sqliteErrorText(db_.get()));
  if (changes != nullptr) changes->changedRows = outcome.changedRows;
  return base::Status::OK();
}

base::Status Store::query(std::string_view sql, Rows* rows) {
  if (base::Status s = connect(); !s.ok()) return s;
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &prepared, nullptr) !=
      SQLITE_OK)
    return base::Status::Error(sqliteErrorText(db_.get()));
  *rows = Rows(StatementPtr(prepared));
  return base::Status::OK();
}

base::Status Store::beginRead() {
  if (base::Status s = execute("BEGIN", {}); !s.ok()) return s;
  // A deferred transaction locks at its first read; reading the schema
  // cookie is the smallest one.
  return execute("PRAGMA schema_version", {});
}

base::Status getDB(const std::string& path, Store* db) {
  Store opened(path);
  if (base::Status s = opened.execute(kSchemaStatement, {}); !s.ok()) return s;
  *db = std::move(opened);
  return base::Status::OK();
}

}  // namespace store
