#include "commands/handlers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "store/store.h"
#include "tests/support/capture.h"
#include "tests/support/listing.h"
#include "tests/support/temp_dir.h"

namespace commands {
namespace {

// Another program's connection, which runs one statement at the moment the
// listing begins its second pass. SQLite announces each statement of every
// connection of this process, before the statement reads anything, to a
// trace callback that an auto extension installs; the callback changes the
// table through this connection then, as another process could.
struct BetweenThePasses {
  sqlite3* other = nullptr;
  std::string change;  // the statement to run
  int result = -1;     // what running it gave
};
BetweenThePasses between;

int onStatement(unsigned, void*, void* statement, void*) {
  const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
  if (sql != nullptr && std::string_view(sql) == store::kCompletedQuery && between.result == -1)
    between.result = sqlite3_exec(between.other, between.change.c_str(), nullptr, nullptr, nullptr);
  return 0;
}

int watchConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  if (db != between.other) sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
  return SQLITE_OK;
}

// The listing of the file at `dbPath` while `change` runs on another
// connection right between the two passes.
std::string listWithChangeBetweenThePasses(const std::string& dbPath, const std::string& change) {
  between = BetweenThePasses{nullptr, change, -1};
  EXPECT_EQ(sqlite3_open(dbPath.c_str(), &between.other), SQLITE_OK);
  // The other program gives up at once, rather than waiting out a listing
  // that waits for this callback to return.
  sqlite3_busy_timeout(between.other, 0);
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection));
  base::Status listed;
  const tests::CapturedStreams streams =
      tests::captureStandardStreams([&] { listed = handleList(dbPath); });
  sqlite3_reset_auto_extension();
  EXPECT_EQ(listed.text(), "");
  EXPECT_EQ(streams.err, "");
  return streams.out;
}

// A change committed while a listing runs is wholly in it or not at all:
// the listing reads one state of the file, and the change waits for the
// listing's end. Neither pass may see what the other did not.
TEST(HandleList, ReadsBothPassesFromOneStateOfTheFile) {
  struct Case {
    const char* name;
    std::string change;
    std::string listing;
  };
  // Whichever the change, the listing is that of the state before it.
  const std::string before = tests::expected::listing({{1, "one", "a"}}, {{2, "two", "b"}});
  const Case cases[] = {
      {"a pending to-do completed", "UPDATE todos SET completed = 1 WHERE id = 1", before},
      {"a completed to-do removed", "DELETE FROM todos WHERE id = 2", before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tests::TempDir dir;
    const std::string dbPath = dir.path() + "/todos.db";
    std::string failures;
    tests::captureStandardStreams([&] {
      failures += handleAdd(dbPath, "one", "a").text();
      failures += handleAdd(dbPath, "two", "b").text();
      failures += handleComplete(dbPath, 2).text();
    });
    ASSERT_EQ(failures, "");

    EXPECT_EQ(listWithChangeBetweenThePasses(dbPath, c.change), c.listing);
    // The change had to wait for the listing's end, and can be made after it.
    EXPECT_EQ(between.result, SQLITE_BUSY);
    EXPECT_EQ(sqlite3_exec(between.other, c.change.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(between.other);
  }
}

}  // namespace
}  // namespace commands
