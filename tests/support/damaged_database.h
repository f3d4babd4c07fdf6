#ifndef BEXIL_TESTS_SUPPORT_DAMAGED_DATABASE_H_
#define BEXIL_TESTS_SUPPORT_DAMAGED_DATABASE_H_

#include <cstdint>
#include <string>

#include "base/status.h"

// Damaged database files, for tests of what the store and its users make
// of them.

namespace tests {

// Overwrites the page of the database at `path` that holds the first
// occurrence of `needle` with bytes that can't form any kind of page (the
// page-type byte is invalid), so SQLite reports the file as damaged when it
// reaches that page. Returns what the page held before, or "" when the
// needle is not in the file or the file can't be rewritten.
std::string overwritePageHolding(const std::string& path, const std::string& needle);

// What writeDamagedDatabase put into the file, for the checks of a test.
struct DamagedDatabase {
  int64_t rowCount = 0;           // to-dos 1..rowCount were written, all completed
  int64_t firstUnreadableId = 0;  // the first to-do on the damaged page
};

// Writes at `path` (which must not exist yet) a database with the table
// `todos` as bexil creates it, holding many completed to-dos, each with the
// title "todo N" and a long description, and then overwrites one page of the
// table's rows in the middle of the file with garbage. The schema stays
// readable, so opening the database works. The completed query then yields
// to-dos 1 .. firstUnreadableId - 1, in order and intact, before its next step
// fails with "database disk image is malformed"; the list-all query sorts all
// rows before giving the first, so its very first step fails. Failures to
// write the file come back as the error.
base::Status writeDamagedDatabase(const std::string& path, DamagedDatabase* layout);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_DAMAGED_DATABASE_H_
