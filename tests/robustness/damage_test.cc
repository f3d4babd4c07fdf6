// Files damaged by something else: a truncated file and garbage in a page.
// Every command that meets the damage ends with the fatal line and
// SQLite's reason, and none of them writes to the file it could not read.
// A listing that meets the damage midway ends the same way, after what it
// had printed, and the fatal line comes last.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/damaged_database.h"
#include "tests/support/database.h"
#include "tests/support/files.h"
#include "tests/support/listing.h"
#include "tests/support/run.h"

namespace tests {
namespace {

constexpr const char* kMalformed = "<time> database disk image is malformed\n";
constexpr int kRows = 60;

// A tag found once in the file, inside the row of to-do `id`.
std::string rowTag(int id) { return "<row " + std::to_string(id) + ">"; }

class Damage : public testing::Test {
 protected:
  Damage() : dir_(home_.path() + "/.bexil"), dbPath_(dir_ + "/todos.db") {}

  // The table as bexil makes it, with kRows pending to-dos whose long
  // descriptions spread them over many pages, one row to a page.
  void writeRows() {
    ASSERT_EQ(runBexilIn(home_.path(), {"list"}).status, 0);
    std::vector<StoredTodo> todos;
    for (int id = 1; id <= kRows; ++id) todos.push_back({0, title(id), description(id), 0});
    ASSERT_EQ(insertTodos(dbPath_, todos), "");
  }
  static std::string title(int id) { return "todo " + std::to_string(id); }
  static std::string description(int id) {
    std::string text = rowTag(id);
    text.resize(3000, '.');
    return text;
  }

  // Runs `args`, which must meet the damage: status 1, `out` on standard
  // output, then the one fatal line; the file is left exactly as it was.
  void expectRefused(const std::vector<std::string>& args, const std::string& out) {
    const std::string before = readFile(dbPath_);
    const RunResult run = runBexilIn(home_.path(), args);
    EXPECT_EQ(run.status, 1) << args.front();
    EXPECT_EQ(run.out, out) << args.front();
    EXPECT_EQ(maskTimes(run.err), kMalformed) << args.front();
    EXPECT_TRUE(readFile(dbPath_) == before) << args.front() << " changed the file";
    EXPECT_FALSE(std::filesystem::exists(dbPath_ + "-journal")) << args.front();
  }

  // Runs `list` with both streams on one pipe, as in `bexil list 2>&1 | less`.
  RunResult listThroughOnePipe() {
    RunOptions options;
    options.env = {"HOME=" + home_.path()};
    options.mergeStreams = true;
    return runBexil({"list"}, options);
  }

  TempDir home_;
  std::string dir_;
  std::string dbPath_;
};

TEST_F(Damage, TruncatedFileIsRefusedAndLeftAsItIs) {
  writeRows();
  const auto size = std::filesystem::file_size(dbPath_);
  std::filesystem::resize_file(dbPath_, size / 2 - size / 2 % 4096);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"list"},
                                             {"add", "-t", "a", "-d", "b"},
                                             {"complete", "-i", "60"},
                                             {"remove", "-i", "60"}})
    expectRefused(args, "");
}

TEST_F(Damage, GarbageInTheLastPageIsRefusedAndLeftAsItIs) {
  writeRows();
  // The last row's page is where the next row would go, so every command
  // reads it.
  ASSERT_NE(overwritePageHolding(dbPath_, rowTag(kRows)), "");
  const std::string last = std::to_string(kRows);
  expectRefused({"list"}, expected::kPendingHeading);
  expectRefused({"add", "-t", "a", "-d", "b"}, "");
  expectRefused({"complete", "-i", last}, "");
  expectRefused({"remove", "-i", last}, "");
}

TEST_F(Damage, ListingThatFailsAtItsFirstStepPrintsOnlyTheHeading) {
  ASSERT_EQ(::mkdir(dir_.c_str(), 0755), 0);
  DamagedDatabase layout;
  ASSERT_TRUE(writeDamagedDatabase(dbPath_, &layout).ok());
  // The pending section's query sorts every row before it yields one, so it
  // meets the damaged page at once; the completed section is never reached.
  expectRefused({"list"}, expected::kPendingHeading);
  const RunResult merged = listThroughOnePipe();
  EXPECT_EQ(merged.status, 1);
  EXPECT_EQ(maskTimes(merged.out), expected::kPendingHeading + kMalformed);
}

TEST_F(Damage, ListingThatFailsMidwayEndsWithTheFatalLineAfterEverythingPrinted) {
  writeRows();
  // Another program added an index on the completion flag; the pending
  // section's query then walks it row by row instead of sorting first, and
  // meets the damaged page after the rows before it were printed.
  ASSERT_EQ(runSql(dbPath_, "CREATE INDEX todos_by_completion ON todos (completed);"), "");
  const std::string page = overwritePageHolding(dbPath_, rowTag(40));
  ASSERT_NE(page, "");
  int firstLost = 40;
  while (firstLost > 1 && page.find(rowTag(firstLost - 1)) != std::string::npos) --firstLost;

  std::string printed = expected::kPendingHeading;
  for (int id = 1; id < firstLost; ++id)
    printed += expected::listedRow({id, title(id), description(id)});
  // More than the 64 KiB that the listing collects before each write.
  ASSERT_GT(printed.size(), 64U * 1024U);
  expectRefused({"list"}, printed);
  const RunResult merged = listThroughOnePipe();
  EXPECT_EQ(merged.status, 1);
  EXPECT_TRUE(maskTimes(merged.out) == printed + kMalformed)
      << merged.out.size() << " bytes, expected " << printed.size() << " and the fatal line";
}

}  // namespace
}  // namespace tests
