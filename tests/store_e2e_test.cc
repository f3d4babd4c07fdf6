// What the to-do commands do with database files they did not make or
// cannot use: each failure is one fatal line with SQLite's reason, and no
// file is changed by a command that could not read it.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "tests/support/database.h"
#include "tests/support/files.h"
#include "tests/support/listing.h"
#include "tests/support/run.h"

namespace tests {
namespace {

// Runs SQL on the database at `path` as another program would; its failure
// is the test's.
void prepare(const std::string& path, const std::string& sql) { EXPECT_EQ(runSql(path, sql), ""); }

class StoreHome : public testing::Test {
 protected:
  StoreHome() : dir_(home_.path() + "/.bexil"), db_(dir_ + "/todos.db") {
    std::filesystem::create_directory(dir_);
  }
  RunResult run(const std::vector<std::string>& args) { return runBexilIn(home_.path(), args); }
  void expectFatal(const std::vector<std::string>& args, const std::string& reason,
                   const std::string& out = "") {
    RunResult r = run(args);
    EXPECT_EQ(r.out, out) << args.front();
    EXPECT_EQ(maskTimes(r.err), "<time> " + reason + "\n") << args.front();
    EXPECT_EQ(r.status, 1) << args.front();
  }

  TempDir home_;
  std::string dir_;
  std::string db_;
};

const char* const kSchema =
    "CREATE TABLE todos (\n\t\tid INTEGER PRIMARY KEY AUTOINCREMENT,\n\t\ttitle TEXT NOT NULL,"
    "\n\t\tdescription TEXT,\n\t\tcompleted BOOLEAN DEFAULT 0\n\t);";

TEST_F(StoreHome, FileThatIsNotADatabaseIsLeftAlone) {
  const std::string text = "my shopping list\nmilk\n";
  writeFile(db_, text);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"list"}, {"add", "-t", "a", "-d", "b"}, {"complete", "-i", "1"}, {"remove", "-i", "1"}})
    expectFatal(args, "file is not a database");
  EXPECT_EQ(readFile(db_), text);
}

TEST_F(StoreHome, EmptyFileIsAnEmptyDatabase) {
  writeFile(db_, "");
  EXPECT_EQ(run({"add", "-t", "a", "-d", "b"}).out, "Todo added successfully!\n");
  EXPECT_EQ(run({"list"}).out, expected::listing({{1, "a", "b"}}, {}));
}

// Files and tables that another program left so that SQLite refuses the
// command, each with SQLite's own reason.
TEST_F(StoreHome, WhatOtherProgramsLeftInTheWay) {
  const struct {
    const char* name;
    std::function<void(const std::string& db)> leave;
    std::vector<std::string> args;
    std::string reason;
  } rows[] = {
      {"a directory in place of the file",
       [](const std::string& db) { ASSERT_TRUE(std::filesystem::create_directory(db)); },
       {"list"},
       "unable to open database file: is a directory"},
#ifndef _WIN32  // the reason is POSIX's own
      {"a journal that is a loop of symbolic links",
       [](const std::string& db) {
         ASSERT_EQ(symlink("todos.db-journal", (db + "-journal").c_str()), 0);
       },
       {"add", "-t", "a", "-d", "b"},
       "unable to open database file: too many levels of symbolic links"},
#endif
      // SQLite's message is empty: the text is that of its result code.
      {"a trigger that refuses with no message",
       [](const std::string& db) {
         prepare(db, std::string(kSchema) +
                         "CREATE TRIGGER refuse BEFORE INSERT ON todos"
                         " BEGIN SELECT RAISE(ABORT, ''); END;");
       },
       {"add", "-t", "a", "-d", "b"},
       "constraint failed"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    ASSERT_TRUE(std::filesystem::create_directory(dir_));
    row.leave(db_);
    expectFatal(row.args, row.reason);
  }
}

TEST_F(StoreHome, TableMadeByAnotherProgramWithOtherColumns) {
  prepare(db_,
          "CREATE TABLE todos (id INTEGER PRIMARY KEY, title TEXT, description TEXT);"
          "INSERT INTO todos VALUES (1, 'a', 'b');");
  expectFatal({"list"}, "no such column: completed");
  expectFatal({"complete", "-i", "1"}, "no such column: completed");
  // Statements that name only existing columns still work.
  EXPECT_EQ(run({"remove", "-i", "1"}).out, "Todo 1 removed successfully!\n");
}

TEST_F(StoreHome, RowsThatCannotBeReadEndTheListingWhereTheyStand) {
  prepare(db_, std::string(kSchema) +
                   "INSERT INTO todos (title, description) VALUES ('first', 'ok');"
                   "INSERT INTO todos (title, description) VALUES ('second', NULL);");
  expectFatal({"list"},
              "sql: Scan error on column index 2, name \"description\": converting NULL to "
              "string is unsupported",
              expected::kPendingHeading + expected::listedRow({1, "first", "ok"}));
  prepare(db_, "UPDATE todos SET description = 'fine', completed = NULL WHERE id = 2;");
  expectFatal({"list"},
              "sql: Scan error on column index 3, name \"completed\": sqlvalue: couldn't convert "
              "<nil> (<nil>) into type bool",
              expected::kPendingHeading);
}

// Texts as another program may store them: an empty blob has no bytes at
// all, an empty text has a length of 0, and neither may show the text of the
// row read before it. A file whose texts are UTF-16 (its encoding chosen
// before its first table) lists them as UTF-8, as SQLite converts them.
TEST_F(StoreHome, TextsOfEveryKindAsOtherProgramsStoreThem) {
  for (const char* encoding :
       {"", "PRAGMA encoding = 'UTF-16le';", "PRAGMA encoding = 'UTF-16be';"}) {
    SCOPED_TRACE(encoding);
    std::filesystem::remove(db_);
    prepare(db_, std::string(encoding) + kSchema +
                     "INSERT INTO todos (title, description) VALUES"
                     " ('first', 'full'), (X'', X''), ('caf\xc3\xa9', 'more'), ('', ''),"
                     " (X'6869', 42);");
    EXPECT_EQ(run({"list"}).out, expected::listing({{1, "first", "full"},
                                                    {2, "", ""},
                                                    {3, "caf\xc3\xa9", "more"},
                                                    {4, "", ""},
                                                    {5, "hi", "42"}},
                                                   {}));
  }
}

TEST_F(StoreHome, OddCompletionValuesWrittenByOtherPrograms) {
  prepare(db_, std::string(kSchema) +
                   "INSERT INTO todos (title, description, completed) VALUES"
                   " ('two', 'd', 2), ('minus', 'd', -1), ('text true', 'd', 'true'),"
                   " ('text one', 'd', '1'), ('zero', 'd', 0);");
  // 2 and 'true' read as completed but are not what the completed query
  // selects; '1' was stored as the number 1; -1 sorts first.
  EXPECT_EQ(run({"list"}).out,
            expected::listing({{2, "minus", "d"}, {5, "zero", "d"}}, {{4, "text one", "d"}}));
}

}  // namespace
}  // namespace tests
