/*
 * Drives the store handle against real database files and checks both what its calls return and
 * what ends up on disk. Most tests open a store through opened(), change or inspect the same file
 * through a second, independent connection, and compare texts rather than codes, so an unexpected
 * SQLite message fails a case. Reads go through query, advance and read in that order, and
 * readOnlyRow folds the three into one string so that tables of cases can list values and errors
 * side by side. The lock tests depend on that second connection holding the file while the store
 * waits.
 */
#include "store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/connection.h"
#include "tests/support/damaged_database.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace store {
namespace {

using tests::Connection;
using tests::DamagedDatabase;
using tests::readFile;
using tests::writeDamagedDatabase;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The store for the file at `path`, its schema statement run.
Store opened(const std::string& path) {
  Store store;
  // Only an EXPECT is possible here, since gtest's ASSERT macros need a function returning void.
  // After a failure the caller therefore goes on with a store that has no connection.
  EXPECT_EQ(getDB(path, &store).text(), "");
  return store;
}

// Each test works in a fresh directory of its own, removed afterwards.
class StoreTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_.path() + "/" + name; }

  // As a fixture member it outlives the locals of the test body, so stores and connections
  // declared in a test are gone before the directory is removed.
  tests::TempDir dir_;
};

// The outcome of reading the only row of the list-all query:
// "ID|TITLE|DESCRIPTION|COMPLETED", or the read's error text.
std::string readOnlyRow(Store& store) {
  Rows rows;
  // The result tells the stages apart: a failed prepare and a missing row get a prefix, while a
  // failed read comes back bare so that the cases can state its text as it is. "no row: " with
  // nothing after it means that the rows ended without a failure.
  if (base::Status s = store.query(kListAllQuery, &rows); !s.ok()) return "query: " + s.text();
  if (!rows.advance()) return "no row: " + rows.status().text();
  Todo todo;
  const base::Status s = rows.read(&todo);
  if (!s.ok()) return s.text();
  return std::to_string(todo.Id) + "|" + todo.Title + "|" + todo.Description + "|" +
         (todo.Completed ? "true" : "false");
}

TEST_F(StoreTest, FirstUseCreatesTheTablesWithTheExactDefinition) {
  const std::string db = path("todos.db");
  // The returned store is a temporary, so its connection closes at the end of this statement and
  // the second call starts again from the file.
  opened(db);
  opened(db);  // a second run finds the table and changes nothing

  Connection other(db);
  // SQLite adds sqlite_sequence by itself for a table with AUTOINCREMENT, so these two names are
  // the whole schema expected.
  EXPECT_EQ(other.column("SELECT name FROM sqlite_master ORDER BY name"),
            (std::vector<std::string>{"sqlite_sequence", "todos"}));
  // SQLite keeps "CREATE TABLE " and the statement's text from the table
  // name to the closing parenthesis.
  std::string definition(
      kSchemaStatement.substr(std::string_view("CREATE TABLE IF NOT EXISTS ").size()));
  definition.pop_back();  // the ';'
  EXPECT_EQ(other.column("SELECT sql FROM sqlite_master WHERE name = 'todos'"),
            std::vector<std::string>{"CREATE TABLE " + definition});
}

TEST_F(StoreTest, IdsAndChangedRowCounts) {
  Store store = opened(path("todos.db"));
  auto add = [&store]() {
    Changes r;
    EXPECT_TRUE(store.execute(kInsertStatement, {"t", "d"}, &r).ok());
    EXPECT_EQ(r.changedRows, 1);
  };
  // Ids 1, 2 and 3, which the steps below find.
  add();
  add();
  add();

  struct Step {
    std::string_view sql;
    int64_t id;
    int64_t changedRows;
  };
  // Order matters, because each step works on the rows the earlier ones left. Completing id 1
  // twice counts 1 both times: SQLite counts the rows that the WHERE clause matched, not those
  // whose value differed. Completing id 3 must count 0, which also shows that the add just before
  // did not get that id again.
  const Step afterwards[] = {
      {kCompleteStatement, 1, 1}, {kCompleteStatement, 1, 1},  // already completed
      {kCompleteStatement, 3, 0},                              // removed
      {kCompleteStatement, 0, 0}, {kCompleteStatement, -1, 0}, {kRemoveStatement, 2, 1},
      {kRemoveStatement, 2, 0},   {kRemoveStatement, 99, 0},
  };
  // The lambda returns void, so a failed ASSERT ends only this step and the remaining ones still
  // run.
  auto run = [&store](const Step& step) {
    SCOPED_TRACE(std::string(step.sql) + " with id " + std::to_string(step.id));
    Changes r;
    ASSERT_TRUE(store.execute(step.sql, {step.id}, &r).ok());
    EXPECT_EQ(r.changedRows, step.changedRows);
  };
  // Removing the largest id is what puts AUTOINCREMENT to the test: a plain INTEGER PRIMARY KEY
  // would take the largest remaining id plus one, here 2 + 1 = 3, and issue it again.
  run({kRemoveStatement, 3, 1});
  add();  // id 4: the removed largest id is not issued again (see the end)
  for (const Step& step : afterwards) run(step);

  store.close();
  EXPECT_EQ(Connection(path("todos.db")).column("SELECT id || ':' || completed FROM todos"),
            (std::vector<std::string>{"1:1", "4:0"}));
}

TEST_F(StoreTest, EmptyTextsStayTexts) {
  Store store = opened(path("todos.db"));
  // A default string_view has a null data pointer, which SQLite's text binding takes as NULL. The
  // title column is NOT NULL, so binding that pointer unchanged would make this insert fail.
  ASSERT_TRUE(store.execute(kInsertStatement, {std::string_view(), ""}).ok());

  // The expected text is "text" twice and a total length of 0. A NULL in either column would make
  // the length NULL, and with it the whole concatenation.
  EXPECT_EQ(
      Connection(path("todos.db"))
          .column("SELECT typeof(title) || typeof(description) || length(title || description)"
                  " FROM todos"),
      std::vector<std::string>{"texttext0"});
  EXPECT_EQ(readOnlyRow(store), "1|||false");
}

TEST_F(StoreTest, ReadingCompletedFollowsTheStoredValue) {
  const std::string db = path("todos.db");
  Store store = opened(db);
  Connection other(db);
  auto failure = [](const std::string& reason) {
    return "sql: Scan error on column index 3, name \"completed\": sqlvalue: couldn't convert " +
           reason + " into type bool";
  };
  struct Case {
    std::string literal;
    std::string completed;  // "true", "false" or the read's error text
  };
  // The BOOLEAN column has numeric affinity: SQLite turns text that looks like a number into one,
  // but keeps other text and blobs as they are. So '1.0' arrives as an integer while x'31' arrives
  // as the single byte "1". Integers read as true only above 0, and words only in the listed
  // spellings, which is why 'tRUE' fails although 'TRUE' and 'True' pass.
  const Case cases[] = {
      {"1", "true"},
      {"2", "true"},
      {"0", "false"},
      {"-1", "false"},
      {"'1.0'", "true"},  // stored as the integer 1
      {"'t'", "true"},
      {"'T'", "true"},
      {"'TRUE'", "true"},
      {"'true'", "true"},
      {"'True'", "true"},
      {"'f'", "false"},
      {"'F'", "false"},
      {"'FALSE'", "false"},
      {"'false'", "false"},
      {"'False'", "false"},
      {"x'31'", "true"},
      {"x'30'", "false"},
      {"'yes'", failure("\"yes\"")},
      {"'tRUE'", failure("\"tRUE\"")},
      {"x''", failure("\"\"")},
      {"'say \"hi\"\n'", failure(R"("say \"hi\"\n")")},
      {"0.5", failure("0.5 (real64)")},
      {"1e20", failure("1e+20 (real64)")},
      {"NULL", failure("<nil> (<nil>)")},
  };
  // One store serves every case while the other connection replaces the row, so each query has to
  // see the file as it stands by then.
  for (const Case& c : cases) {
    SCOPED_TRACE("completed = " + c.literal);
    EXPECT_EQ(
        other.exec("DELETE FROM todos; INSERT INTO todos VALUES (7, 't', 'd', " + c.literal + ")"),
        "");
    const std::string got = readOnlyRow(store);
    // "7|t|d|" is six characters long, so substr(6) leaves just the completed value. An error text
    // lacks that prefix and is compared whole.
    EXPECT_EQ(got.starts_with("7|t|d|") ? got.substr(6) : got, c.completed);
  }
}

TEST_F(StoreTest, ReadingStopsAtANullDescription) {
  const std::string db = path("todos.db");
  Store store = opened(db);
  EXPECT_EQ(Connection(db).exec("INSERT INTO todos (title, description) VALUES ('kept', NULL)"),
            "");
  Rows rows;
  ASSERT_TRUE(store.query(kListAllQuery, &rows).ok());
  ASSERT_TRUE(rows.advance());
  Todo todo;
  EXPECT_EQ(rows.read(&todo).text(),
            "sql: Scan error on column index 2, name \"description\": converting NULL to string is "
            "unsupported");
  EXPECT_EQ(todo.Id, 1);
  EXPECT_EQ(todo.Title, "kept");
  EXPECT_FALSE(rows.advance());
  // A row that can't be read is reported by read() alone; the status of the rows stays ok, so a
  // caller has to check both.
  EXPECT_TRUE(rows.status().ok());
}

// A table `todos` made by another program with other declared types.
TEST_F(StoreTest, ReadingColumnsDeclaredOtherwise) {
  const std::string db = path("todos.db");
  Connection other(db);
  EXPECT_EQ(
      other.exec("CREATE TABLE todos (id, title INTEGER, description REAL, completed INTEGER)"),
      "");
  // IF NOT EXISTS makes the schema statement pass over the table made above, so its own column
  // types stay in force.
  Store store = opened(db);
  const std::string idFailure = "sql: Scan error on column index 0, name \"id\": sqlvalue: ";
  struct Case {
    std::string values;
    std::string outcome;
  };
  // The declared type decides how a value reads. A completed value of 2 is true in the BOOLEAN
  // column of the test above but an error here, where the column is INTEGER and only 0 and 1 pass.
  // The id column has no type, so 'x' and 9.5 are stored unchanged and fail when read, while the
  // numbers in title and description read as their text and x'62' as "b".
  const Case cases[] = {
      {"7, 5, 2.5, 1", "7|5|2.5|true"},
      {"7, 'a', x'62', 0", "7|a|b|false"},
      {"7, 'a', 'b', 2",
       "sql: Scan error on column index 3, name \"completed\": sqlvalue: couldn't convert 2 "
       "(int64) into type bool"},
      {"'x', 'a', 'b', 1", idFailure + "couldn't convert \"x\" into type int64"},
      {"9.5, 'a', 'b', 1", idFailure + "couldn't convert 9.5 (real64) into type int64"},
      {"NULL, 'a', 'b', 1", idFailure + "couldn't convert <nil> (<nil>) into type int64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("values " + c.values);
    EXPECT_EQ(other.exec("DELETE FROM todos; INSERT INTO todos VALUES (" + c.values + ")"), "");
    EXPECT_EQ(readOnlyRow(store), c.outcome);
  }
}

// getDB hands back what failed, with SQLite's text.
TEST_F(StoreTest, ConnectionSetupFailures) {
  std::ofstream(path("text.db")) << "just some text, no database\n";
  fs::create_directory(path("dir.db"));
  struct Case {
    std::string file;
    std::string error;
  };
  const Case cases[] = {
      {"text.db", "file is not a database"},
      {"dir.db", "unable to open database file: is a directory"},
#ifdef _WIN32
      {"missing/todos.db",
       "unable to open database file: the system cannot find the path specified"},
#else
      {"missing/todos.db", "unable to open database file: no such file or directory"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Taken before the attempt, so that a file which is no database is shown to keep its content.
    const std::string before = readFile(path(c.file));
    Store store;
    EXPECT_EQ(getDB(path(c.file), &store).text(), c.error);
    EXPECT_EQ(readFile(path(c.file)), before);
  }
  // The store creates a missing file but not the directories above it.
  EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(StoreTest, EmptyFileIsAnEmptyDatabase) {
  // SQLite takes a file of zero bytes for a new database, unlike the file of plain text in the
  // test above.
  std::ofstream(path("todos.db")).close();
  Store store = opened(path("todos.db"));
  EXPECT_TRUE(store.execute(kInsertStatement, {"t", "d"}).ok());
  EXPECT_EQ(readOnlyRow(store), "1|t|d|false");
}

TEST_F(StoreTest, TableWithOtherColumnsIsLeftAlone) {
  const std::string db = path("todos.db");
  const std::string foreign =
      "CREATE TABLE todos (id INTEGER PRIMARY KEY, title TEXT, description TEXT)";
  Connection other(db);
  EXPECT_EQ(other.exec(foreign), "");
  Store store = opened(db);
  EXPECT_EQ(other.column("SELECT sql FROM sqlite_master"), std::vector<std::string>{foreign});
  Rows rows;
  // Opening succeeded because a table of that name exists. The missing column shows only when a
  // statement naming it is prepared, so the failure comes from query() and there are no rows to
  // advance to.
  EXPECT_EQ(store.query(kListAllQuery, &rows).text(), "no such column: completed");
  EXPECT_FALSE(rows.advance());
  EXPECT_EQ(store.execute(kCompleteStatement, {int64_t{1}}).text(), "no such column: completed");
}

// Permission bits: POSIX only.
#ifndef _WIN32
TEST_F(StoreTest, ReadOnlyFileReadsButRefusesWrites) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root, which may write any file";
  const std::string db = path("todos.db");
  ASSERT_TRUE(opened(db).execute(kInsertStatement, {"t", "d"}).ok());
  ASSERT_EQ(chmod(db.c_str(), 0444), 0);
  const std::string before = readFile(db);

  // Opening still succeeds on a file without write permission: the table is there, so the schema
  // statement has nothing to write. The refusal comes with the first statement that changes rows.
  Store store = opened(db);
  EXPECT_EQ(readOnlyRow(store), "1|t|d|false");
  EXPECT_EQ(store.execute(kInsertStatement, {"t", "d"}).text(),
            "attempt to write a readonly database");
  EXPECT_EQ(store.execute(kCompleteStatement, {int64_t{1}}).text(),
            "attempt to write a readonly database");
  EXPECT_EQ(store.execute(kRemoveStatement, {int64_t{1}}).text(),
            "attempt to write a readonly database");
  EXPECT_EQ(readFile(db), before);
}
#endif

// Makes `dir` the working directory for as long as it lives.
class InDirectory {
 public:
  // The member initializer saves the old directory before the body changes it. The working
  // directory belongs to the whole process, so no other thread may rely on relative paths
  // meanwhile.
  explicit InDirectory(const fs::path& dir) : previous_(fs::current_path()) {
    fs::current_path(dir);
  }
  // A copy would switch the directory back a second time, possibly while another guard is in
  // force.
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  ~InDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

// The whole path names the file, even where SQLite would see a URI or
// connection options. (Windows allows neither ":" nor "?" in a file name.)
#ifndef _WIN32
TEST_F(StoreTest, PathNamesTheFileWhateverItHolds) {
  // Read as a URI, the first path would name a file x opened read-only, and the %41 in the second
  // would decode to "A", giving aAb. The third has no scheme but still holds a "?" that could be
  // taken for the start of options.
  const std::string relative[] = {
      "file:x?mode=ro/.bexil/todos.db",
      "file:a%41b/todos.db",
      "plain?mode=ro/todos.db",
  };
  {
    // The paths are relative because an absolute one would not begin with "file:". The guard's
    // block ends before the checks, which use full paths.
    InDirectory inDir(dir_.path());
    for (const std::string& p : relative) {
      fs::create_directories(fs::path(p).parent_path());
      Store store(p);
      // The constructor touches no file. This statement opens the connection, so the path is
      // resolved here, inside the directory.
      const base::Status created = store.execute(kSchemaStatement, {});
      ASSERT_TRUE(created.ok()) << p << ": " << created.text();
      EXPECT_TRUE(store.execute(kInsertStatement, {"t", p}).ok()) << p;  // not read-only
    }
  }
  // Each row's description is the path it was inserted through, so a path that led to another file
  // shows as a wrong or missing text.
  for (const std::string& p : relative)
    EXPECT_EQ(Connection(path(p)).column("SELECT description FROM todos"),
              std::vector<std::string>{p});
  // The three directories must be the only entries; a file named x or aAb beside them would show
  // that a path had been interpreted.
  std::set<std::string> entries;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_.path()))
    entries.insert(e.path().filename().string());
  EXPECT_EQ(entries, (std::set<std::string>{"file:x?mode=ro", "file:a%41b", "plain?mode=ro"}));
}
#endif

// Another program holds the database locked while the store wants it.
using StoreLockTest = StoreTest;

TEST_F(StoreLockTest, WaitsForALockReleasedInTime) {
  const std::string db = path("todos.db");
  Store store = opened(db);
  Connection holder(db);
  EXPECT_EQ(holder.exec("BEGIN EXCLUSIVE"), "");
  // The holder keeps its lock for about a second, well within the store's timeout, which the next
  // test shows to be at least 4.5 seconds.
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(holder.exec("COMMIT"), "");
  });
  const auto start = Clock::now();
  Changes r;
  const base::Status s = store.execute(kInsertStatement, {"t", "d"}, &r);
  const auto waited = Clock::now() - start;
  // Joined before the checks: destroying a thread that can still be joined ends the process, and
  // the thread uses `holder` by reference.
  release.join();
  EXPECT_TRUE(s.ok()) << s.text();
  EXPECT_EQ(r.changedRows, 1);
  // The thread may begin its one-second sleep slightly before `start` is taken, so the bound
  // allows 100 milliseconds less.
  EXPECT_GE(waited, std::chrono::milliseconds(900));
}

TEST_F(StoreLockTest, FailsAfterTheBusyTimeout) {
  const std::string db = path("todos.db");
  Store store = opened(db);
  Connection holder(db);
  EXPECT_EQ(holder.exec("BEGIN EXCLUSIVE"), "");
  const auto start = Clock::now();
  EXPECT_EQ(store.execute(kInsertStatement, {"t", "d"}).text(), "database is locked");
  const auto waited = Clock::now() - start;
  // It waits out the timeout, and then gives up: the upper bound only tells
  // that from waiting for ever, so it leaves a slow machine a wide margin.
  EXPECT_GE(waited, std::chrono::milliseconds(4500));
  EXPECT_LT(waited, std::chrono::seconds(60));
  EXPECT_EQ(holder.exec("ROLLBACK"), "");
  // The refused insert left no row behind, neither during the wait nor after the lock was
  // released.
  EXPECT_EQ(holder.column("SELECT count(*) FROM todos"), std::vector<std::string>{"0"});
}

TEST_F(StoreTest, DamagedFileEndsTheRowsWithTheFailure) {
  const std::string db = path("todos.db");
  DamagedDatabase layout;
  ASSERT_TRUE(writeDamagedDatabase(db, &layout).ok());
  // The damage has to lie inside the table, with readable rows before it and others after it;
  // otherwise the loop below would prove little.
  ASSERT_GT(layout.firstUnreadableId, 10);
  ASSERT_LT(layout.firstUnreadableId, layout.rowCount);
  Store store = opened(db);

  Rows rows;
  ASSERT_TRUE(store.query(kCompletedQuery, &rows).ok());
  for (int64_t id = 1; id < layout.firstUnreadableId; ++id) {
    ASSERT_TRUE(rows.advance()) << "id " << id << ": " << rows.status().text();
    Todo todo;
    ASSERT_TRUE(rows.read(&todo).ok());
    EXPECT_EQ(todo.Id, id);
    EXPECT_EQ(todo.Title, "todo " + std::to_string(id));
  }
  EXPECT_FALSE(rows.advance());
  EXPECT_EQ(rows.status().text(), "database disk image is malformed");
  EXPECT_FALSE(rows.advance());  // closed; the failure stays
  EXPECT_EQ(rows.status().text(), "database disk image is malformed");
  rows.close();

  // Ordering by completed first means that SQLite reads the whole table before it can give a first
  // row. The damage therefore ends this listing at once, where the query in id order still
  // delivered the rows before it.
  ASSERT_TRUE(store.query(kListAllQuery, &rows).ok());
  EXPECT_FALSE(rows.advance());
  EXPECT_EQ(rows.status().text(), "database disk image is malformed");
}

TEST_F(StoreTest, MovesHandOverTheHandles) {
  Store first = opened(path("todos.db"));
  Store store = std::move(first);
  ASSERT_TRUE(store.execute(kInsertStatement, {"a", "b"}).ok());
  ASSERT_TRUE(store.execute(kInsertStatement, {"c", "d"}).ok());

  Rows rows;
  ASSERT_TRUE(store.query(kListAllQuery, &rows).ok());
  ASSERT_TRUE(rows.advance());
  // Moved in the middle of the listing: the current row goes along, so `moved` reads "a" without
  // another advance(), while the old object gives no more rows.
  Rows moved = std::move(rows);
  EXPECT_FALSE(rows.advance());
  Todo todo;
  ASSERT_TRUE(moved.read(&todo).ok());
  EXPECT_EQ(todo.Title, "a");
  ASSERT_TRUE(moved.advance());
  ASSERT_TRUE(moved.read(&todo).ok());
  EXPECT_EQ(todo.Title, "c");
  EXPECT_FALSE(moved.advance());
  EXPECT_TRUE(moved.status().ok());
}

}  // namespace
}  // namespace store
