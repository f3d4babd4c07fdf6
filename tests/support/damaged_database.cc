#include "tests/support/damaged_database.h"

#include <sqlite3.h>

#include <fstream>
#include <string_view>

#include "store/store.h"
#include "tests/support/files.h"

namespace tests {

namespace {

constexpr int64_t kRowCount = 60;
// The to-do whose page is damaged: far enough in for many intact rows
// before it, far enough from the end for pages after it.
constexpr int64_t kDamagedId = 40;
// Long enough that a page holds only a few rows, so the rows span many pages.
constexpr std::size_t kDescriptionSize = 1000;
// The database file's header; the page size is part of it.
constexpr std::size_t kHeaderSize = 100;

// A tag found once in the file, inside the row of to-do `id`.
std::string rowTag(int64_t id) { return "<row " + std::to_string(id) + ">"; }

base::Status sqliteFailure(sqlite3* db, std::string_view during) {
  return base::Status::Error(std::string(during) + ": " + sqlite3_errmsg(db));
}

base::Status writeRows(const std::string& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    base::Status failure = sqliteFailure(db, "open");
    sqlite3_close_v2(db);
    return failure;
  }
  const std::string schema(store::kSchemaStatement);
  base::Status result = base::Status::OK();
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "INSERT INTO todos (title, description, completed) VALUES (?, ?, 1)",
                         -1, &insert, nullptr) != SQLITE_OK) {
    result = sqliteFailure(db, "prepare");
  }
  for (int64_t id = 1; result.ok() && id <= kRowCount; ++id) {
    const std::string title = "todo " + std::to_string(id);
    std::string description = rowTag(id);
    description.resize(kDescriptionSize, '.');
    sqlite3_bind_text(insert, 1, title.c_str(), -1, nullptr);
    sqlite3_bind_text(insert, 2, description.c_str(), -1, nullptr);
    if (sqlite3_step(insert) != SQLITE_DONE) result = sqliteFailure(db, "insert");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (result.ok() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    result = sqliteFailure(db, "commit");
  sqlite3_close_v2(db);
  return result;
}

}  // namespace

std::string overwritePageHolding(const std::string& path, const std::string& needle) {
  const std::string bytes = readFile(path);
  const std::size_t at = bytes.find(needle);
  if (bytes.size() < kHeaderSize || at == std::string::npos) return "";
  // The page size sits big-endian at offset 16 of the header; 1 means 65536.
  std::size_t pageSize = static_cast<std::size_t>(static_cast<unsigned char>(bytes[16])) << 8 |
                         static_cast<unsigned char>(bytes[17]);
  if (pageSize == 1) pageSize = 65536;
  const std::size_t start = at - at % pageSize;
  // 0xa5 is no valid page type.
  const std::string garbage(pageSize, '\xa5');
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(start));
  out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  out.close();
  return out ? bytes.substr(start, pageSize) : "";
}

base::Status writeDamagedDatabase(const std::string& path, DamagedDatabase* layout) {
  if (base::Status s = writeRows(path); !s.ok()) return s;
  const std::string page = overwritePageHolding(path, rowTag(kDamagedId));
  if (page.empty()) return base::Status::Error("overwriting the page of the row tag failed");

  // Rows lie on the table's pages in id order, so the first one lost is the
  // lowest id whose row is on the damaged page.
  int64_t firstLost = kDamagedId;
  while (firstLost > 1 && page.find(rowTag(firstLost - 1)) != std::string::npos) --firstLost;

  layout->rowCount = kRowCount;
  layout->firstUnreadableId = firstLost;
  return base::Status::OK();
}

}  // namespace tests
