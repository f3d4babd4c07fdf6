// The to-do commands end to end: what add, list, complete and remove print
// for a table built by earlier commands in the same HOME.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cli_case.h"
#include "tests/support/command_table.h"
#include "tests/support/expected_texts.h"
#include "tests/support/fixture.h"
#include "tests/support/listing.h"
#include "tests/support/run.h"

namespace tests {
namespace {

using expected::listing;

// Checks the printed text of the to-do commands by running the real program several times against
// one HOME, so that each command sees the rows its predecessors left. Most cases go through the
// fixture, whose run() also demands status 0 and a silent standard error, and compare a whole
// listing with one put together from the heading and row helpers. The last test leaves the
// fixture, since there the commands have to fail.
constexpr const char* kAdded = "Todo added successfully!\n";

// A fresh HOME in which a test runs several commands one after the other.
class TodoHome : public testing::Test {
 protected:
  // Runs one command that must succeed with nothing on standard error, and
  // returns its standard output.
  std::string run(const std::vector<std::string>& args) {
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can't be used in a function
    // that returns a value; after a failure the output is still returned and compared by the
    // caller.
    const RunResult result = runBexilIn(home_.path(), args);
    EXPECT_EQ(result.err, "") << "bexil " << testing::PrintToString(args);
    EXPECT_EQ(result.status, 0) << "bexil " << testing::PrintToString(args);
    return result.out;
  }

  void add(const std::string& title, const std::string& description) {
    EXPECT_EQ(run({"add", "-t", title, "-d", description}), kAdded);
  }

 private:
  // GoogleTest builds a new fixture object for each TEST_F, so every case starts without rows and
  // its first add gets ID 1.
  TempDir home_;
};

TEST_F(TodoHome, ListOfEmptyTableShowsBothEmptySections) {
  EXPECT_EQ(run({"list"}), expected::kEmptyList);
}

TEST_F(TodoHome, WorkedExampleListsPendingThenCompleted) {
  EXPECT_EQ(run({"add", "-t", "Buy milk", "-d", "2 litres"}), kAdded);
  add("Write report", "");
  add("Call the plumber", "about the leak");
  EXPECT_EQ(run({"complete", "--id", "2"}), "Todo 2 marked as completed!\n");
  EXPECT_EQ(run({"list"}),
            listing({{1, "Buy milk", "2 litres"}, {3, "Call the plumber", "about the leak"}},
                    {{2, "Write report", ""}}));
}

TEST_F(TodoHome, OnlyCompletedTodos) {
  add("a", "b");
  add("c", "d");
  run({"complete", "-i", "2"});
  run({"complete", "-i", "1"});
  EXPECT_EQ(run({"list"}), listing({}, {{1, "a", "b"}, {2, "c", "d"}}));
}

TEST_F(TodoHome, OnlyPendingTodosEndWithNoCompletedLine) {
  add("a", "b");
  add("c", "d");
  EXPECT_EQ(run({"list"}), listing({{1, "a", "b"}, {2, "c", "d"}}, {}));
}

TEST_F(TodoHome, SectionsKeepAscendingIdsWhateverTheCompletionOrder) {
  for (const char* title : {"one", "two", "three", "four", "five"}) add(title, "");
  run({"complete", "-i", "4"});
  run({"complete", "-i", "2"});
  EXPECT_EQ(run({"list"}), listing({{1, "one", ""}, {3, "three", ""}, {5, "five", ""}},
                                   {{2, "two", ""}, {4, "four", ""}}));
}

TEST_F(TodoHome, CompleteReportsFoundAndNotFound) {
  add("a", "b");
  EXPECT_EQ(run({"complete", "-i", "1"}), "Todo 1 marked as completed!\n");
  EXPECT_EQ(run({"complete", "-i", "1"}), "Todo 1 marked as completed!\n");
  EXPECT_EQ(run({"complete", "-i", "2"}), "No todo found with ID 2\n");
  EXPECT_EQ(run({"complete", "--id", "0"}), "No todo found with ID 0\n");
  EXPECT_EQ(run({"complete", "--id", "-3"}), "No todo found with ID -3\n");
  EXPECT_EQ(run({"list"}), listing({}, {{1, "a", "b"}}));
}

TEST_F(TodoHome, RemoveReportsFoundThenNotFound) {
  add("a", "b");
  add("c", "d");
  EXPECT_EQ(run({"remove", "-i", "2"}), "Todo 2 removed successfully!\n");
  EXPECT_EQ(run({"remove", "-i", "2"}), "No todo found with ID 2\n");
  EXPECT_EQ(run({"remove", "-i", "0"}), "No todo found with ID 0\n");
  EXPECT_EQ(run({"remove", "-i", "-1"}), "No todo found with ID -1\n");
  EXPECT_EQ(run({"list"}), listing({{1, "a", "b"}}, {}));
}

TEST_F(TodoHome, RemoveCompletedTodo) {
  add("a", "b");
  run({"complete", "-i", "1"});
  EXPECT_EQ(run({"remove", "-i", "1"}), "Todo 1 removed successfully!\n");
  EXPECT_EQ(run({"list"}), expected::kEmptyList);
}

TEST_F(TodoHome, IdsAreNeverReused) {
  add("a", "");
  add("b", "");
  add("c", "");
  run({"remove", "-i", "3"});
  add("d", "");
  EXPECT_EQ(run({"list"}), listing({{1, "a", ""}, {2, "b", ""}, {4, "d", ""}}, {}));
  for (const char* id : {"1", "2", "4"}) run({"remove", "-i", id});
  add("e", "");
  EXPECT_EQ(run({"list"}), listing({{5, "e", ""}}, {}));
}

TEST_F(TodoHome, SameTitleAddsNewRows) {
  add("same", "x");
  add("same", "x");
  EXPECT_EQ(run({"list"}), listing({{1, "same", "x"}, {2, "same", "x"}}, {}));
}

TEST_F(TodoHome, TextsArePrintedRaw) {
  const std::string title = "50% off\n%s %d %%";
  // A byte that is not UTF-8 too, where a command line can carry it.
  std::string description = "Caf\xc3\xa9 \\n \"quoted\"\t\xff";
  if (!argumentsPassable({description})) description.pop_back();
  add(title, description);
  EXPECT_EQ(run({"list"}), listing({{1, title, description}}, {}));
}

TEST_F(TodoHome, EmptyTitleAndDescription) {
  EXPECT_EQ(run({"add", "-t", "", "-d", ""}), kAdded);
  EXPECT_EQ(run({"list"}), listing({{1, "", ""}}, {}));
}

// Rows are read into storage kept from one row to the next: an empty text
// after a filled one must not show the earlier text, in either section.
TEST_F(TodoHome, EmptyTextsAfterFilledOnes) {
  add("first", "full");
  add("", "");
  add("third", "more");
  add("", "");
  run({"complete", "-i", "3"});
  run({"complete", "-i", "4"});
  EXPECT_EQ(run({"list"}),
            listing({{1, "first", "full"}, {2, "", ""}}, {{3, "third", "more"}, {4, "", ""}}));
}

TEST_F(TodoHome, ExtraPositionalWordsAreIgnored) {
  EXPECT_EQ(run({"add", "-t", "a", "-d", "b", "extra"}), kAdded);
  EXPECT_EQ(run({"add", "-t", "c", "-d", "d", "extra"}), kAdded);
  EXPECT_EQ(run({"complete", "-i", "1", "extra"}), "Todo 1 marked as completed!\n");
  EXPECT_EQ(run({"remove", "-i", "2", "extra"}), "Todo 2 removed successfully!\n");
  EXPECT_EQ(run({"list", "extra"}), listing({}, {{1, "a", "b"}}));
}

TEST_F(TodoHome, ExtremeIdsFindNothing) {
  add("a", "b");
  EXPECT_EQ(run({"complete", "-i", "9223372036854775807"}),
            "No todo found with ID 9223372036854775807\n");
  EXPECT_EQ(run({"remove", "-i", "-9223372036854775808"}),
            "No todo found with ID -9223372036854775808\n");
}

// A result line that can't be written is a failure, not a success: the
// fatal line with the write's reason and status 1, for every sample of the
// command list on its fixture, for a full device and for a closed standard
// output alike. A file-size limit of 0 refuses the
// database's writes first, and the listing's. (Set up by /bin/sh: POSIX
// means only.)
#ifndef _WIN32
TEST(UnwritableOutput, EndsEveryCommandWithTheWriteError) {
  const struct {
    const char* redirection;
    const char* reason;
    // The fatal line of a command that writes the database; null: the
    // write to standard output fails instead.
    const char* databaseFailure = nullptr;
    const char* setup = "";  // shell commands before bexil starts
  } streams[] = {
      {">/dev/full", "no space left on device"},
      {">&-", "bad file descriptor"},
      // SIGXFSZ ignored, so that the write fails instead of ending bexil.
      {">\"$HOME/out\"", "file too large", "disk I/O error: file too large",
       "trap '' XFSZ; ulimit -f 0; "},
  };
  for (const auto& stream : streams) {
    for (const Sample& sample : samples()) {
      SCOPED_TRACE(sample.command + " " + stream.redirection);
      TempDir home;
      placeFixture(home.path());
      RunOptions options;
      options.env = {"HOME=" + home.path()};
      std::vector<std::string> args = {
          "/bin/sh", "-c", std::string(stream.setup) + "exec \"$0\" \"$@\" " + stream.redirection,
          bexilBinary()};
      args.insert(args.end(), sample.args.begin(), sample.args.end());
      const RunResult result = runProgram(args, options);
      const std::string failure = sample.writes && stream.databaseFailure != nullptr
                                      ? stream.databaseFailure
                                      : std::string("write /dev/stdout: ") + stream.reason;
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(maskTimes(result.err), "<time> " + failure + "\n");
    }
  }
}

#endif  // _WIN32

}  // namespace
}  // namespace tests
