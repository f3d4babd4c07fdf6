// A failure at every system call. Each sample of the command list runs once
// cleanly on the fixture (and add's once more in an empty HOME, where it
// makes the data directory, the file and the table) to learn the calls it
// makes on the data directory and its files; then once for every one of those
// calls and every error that call can meet, with exactly that call failed by
// the tracer. Whatever fails, the command either succeeds with its exact text
// and its effect, or ends with one fatal line and leaves the file as it was
// once the next command has recovered it; a listing cut short is a prefix of
// the whole; the file stays sound and no to-do is lost or changed.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/faults/scenario.h"
#include "tests/faults/tracer.h"
#include "tests/support/expected_texts.h"
#include "tests/support/in_ci.h"

namespace tests {
namespace {

// The errors a call of this kind can meet on a failing disk, a full one, a
// changed directory or a signal: every call can meet EIO; writes and syncs
// ENOSPC; a call that looks a name up EACCES and ENOENT; calls that may
// block EINTR, and those that may be refused for now EAGAIN.
std::vector<std::string> fittingErrors(const Call& call) {
  const auto is = [&](std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (call.name == name) return true;
    }
    return false;
  };
  if (is({"open", "openat", "creat"})) return {"EIO", "EACCES", "ENOENT", "EINTR"};
  if (is({"stat", "lstat", "newfstatat", "statx", "access", "faccessat", "faccessat2"})) {
    const bool byDescriptor = call.text.find("AT_EMPTY_PATH") != std::string::npos;
    if (byDescriptor) return {"EIO"};
    return {"EIO", "EACCES", "ENOENT"};
  }
  if (is({"fstat"})) return {"EIO"};
  if (is({"unlink", "unlinkat", "rename", "rmdir"})) return {"EIO", "EACCES", "ENOENT"};
  if (is({"mkdir", "mkdirat"})) return {"EIO", "ENOSPC", "EACCES", "ENOENT"};
  if (is({"read", "pread64", "readv", "preadv"})) return {"EIO", "EINTR", "EAGAIN"};
  if (is({"write", "pwrite64", "writev", "pwritev"})) return {"EIO", "ENOSPC", "EINTR", "EAGAIN"};
  if (is({"fsync", "fdatasync", "ftruncate", "fallocate"})) return {"EIO", "ENOSPC", "EINTR"};
  if (is({"fcntl"})) return {"EIO", "EINTR", "EAGAIN"};
  if (is({"close"})) return {"EIO", "EINTR"};
  return {"EIO"};
}

// Start-up in a HOME without its data directory: once the directory is
// made, its entry is synced into HOME, through whatever descriptor the
// system hands out (0 when standard input is closed), which is closed again.
// The sync is best effort, so its failure changes nothing; a write that
// then takes no bytes is an input/output error even though errno still
// holds the sync's EINTR, not an interrupted write to retry.
TEST(StartUp, SyncsTheNewDataDirectoryIntoHome) {
  if (const std::string problem = tracerProblem(); !problem.empty()) {
    if (inCI()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  const struct {
    const char* name;
    bool closedInput;
    std::vector<std::string> injections;
    const char* descriptor;  // the one the sync gets, as "N<"; "" for any
    std::string err;
    int status;
  } rows[] = {
      {"standard input open", false, {}, "", "", 0},
      {"standard input closed", true, {}, "0<", "", 0},
      {"the sync interrupted, then a write that takes nothing",
       false,
       {"fsync:error=EINTR", "write:retval=0:when=1"},
       "",
       expected::runError("write /dev/stdout: input/output error", expected::kRootUsage),
       1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Home home(std::nullopt);
    const TracedRun run = traceStartUp(home.path(), {"--help"}, row.injections, row.closedInput);
    EXPECT_EQ(run.result.out, row.status == 0 ? expected::kRootHelp : "");
    EXPECT_EQ(run.result.err, row.err);
    EXPECT_EQ(run.result.status, row.status);
    std::vector<std::string> seen;
    for (const Call& call : run.calls) {
      const bool onHome = isOnPath(call, "~");
      if (call.name == "mkdir" && isOnPath(call, "~/.bexil")) seen.push_back("mkdir");
      if (call.name == "fsync" && onHome &&
          call.text.starts_with("fsync(" + std::string(row.descriptor)))
        seen.push_back("fsync");
      if (call.name == "close" && onHome) seen.push_back("close");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"mkdir", "fsync", "close"}))
        << testing::PrintToString(run.calls.size()) << " calls traced";
  }
}

// The byte whose lock SQLite takes first to begin a write, at 1 GiB.
constexpr int64_t kPendingByte = 1073741824;

// One run of the enumeration: the call to fail and the error it gets.
struct Point {
  Call call;
  std::string error;
  // The call syncs the data directory after a journal was removed: that
  // statement's change is in the file, but a power cut could still undo it,
  // so the command reports the failure. Whether the change was the
  // command's own or the creation of the table before it, either state may
  // follow.
  bool afterTheJournal = false;
};

bool removesTheJournal(const Call& call) {
  return call.name.starts_with("unlink") && isOnPath(call, "~/.bexil/todos.db-journal");
}

bool syncsTheDirectory(const Call& call) {
  return (call.name == "fsync" || call.name == "fdatasync") && isOnPath(call, "~/.bexil");
}

// How one run ended, for the summary.
struct Ending {
  int status = -1;
  std::string fatalText;  // the fatal line without its time
};

// Runs `command` with `point` failed and checks everything the run and
// the state after it must show.
std::vector<std::string> runPoint(const Command& command, const Point& point, Ending& ending) {
  std::vector<std::string> problems;
  const Home home(command);
  const Fault fault{point.call.name, point.call.occurrence, point.error};
  const TracedRun run = runTraced(home.path(), command.args, &fault, &point.call);
  if (!run.problem.empty()) problems.push_back(run.problem);
  const RunResult& result = run.result;
  ending.status = result.status;
  const State* expected = nullptr;
  if (result.status == 0) {
    if (result.out != command.success || !result.err.empty())
      problems.push_back("succeeded without exactly its text: " + describe(result));
    expected = &command.after;
  } else if (result.status == 1) {
    if (!isOneFatalLine(result.err))
      problems.push_back("failed without exactly one fatal line: " + describe(result));
    ending.fatalText = maskTimes(result.err);
    // A listing may have printed part of itself; a change, nothing at all.
    const bool fitting =
        command.writes ? result.out.empty() : command.success.starts_with(result.out);
    if (!fitting) problems.push_back("printed what it should not: " + describe(result));
    if (!point.afterTheJournal) expected = &command.before;
  } else {
    problems.push_back("ended neither with success nor with a failure: " + describe(result));
  }
  // Where the ending fixes no single state, either will do, but no other.
  if (expected != nullptr) {
    expectSettlesTo(home, *expected, problems);
  } else {
    expectSettlesToEither(home, command.before, command.after, problems);
  }
  return problems;
}

// The counts and fatal texts of one command's runs, printed for the record.
void printSummary(const Command& command, size_t calls, const std::vector<Point>& points,
                  const std::vector<Ending>& endings) {
  std::map<std::string, std::pair<int, int>> byError;  // runs ending 0, ending 1
  std::map<std::string, int> texts;
  for (size_t i = 0; i < points.size(); ++i) {
    auto& counts = byError[points[i].error];
    if (endings[i].status == 0) ++counts.first;
    if (endings[i].status == 1) ++counts.second;
    if (!endings[i].fatalText.empty()) ++texts[endings[i].fatalText];
  }
  std::printf("%s: %zu calls on the data files, %zu failed runs\n", command.label.c_str(), calls,
              points.size());
  for (const auto& [error, counts] : byError) {
    std::printf("  %-6s %3d runs: %3d succeeded, %3d failed\n", error.c_str(),
                counts.first + counts.second, counts.first, counts.second);
  }
  for (const auto& [text, count] : texts) std::printf("  %4d x %s", count, text.c_str());
}

class FailureAtEveryCall : public testing::TestWithParam<std::string> {};

TEST_P(FailureAtEveryCall, EndsInSuccessOrInTheStateBefore) {
  if (const std::string problem = tracerProblem(); !problem.empty()) {
    if (inCI()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  const Command& command = commandNamed(GetParam());
  const Home home(command);
  const TracedRun clean = runTraced(home.path(), command.args);
  ASSERT_EQ(clean.result.out, command.success) << describe(clean.result);
  ASSERT_FALSE(clean.calls.empty());

  std::vector<Point> points;
  bool journalRemoved = false;
  for (const Call& call : clean.calls) {
    for (const std::string& error : fittingErrors(call))
      points.push_back({call, error, journalRemoved && syncsTheDirectory(call)});
    journalRemoved = journalRemoved || removesTheJournal(call);
  }
  std::vector<Ending> endings(points.size());
  runCases(
      points.size(), [&](size_t i) { return runPoint(command, points[i], endings[i]); },
      [&](size_t i) {
        return command.label + " with " + points[i].error + " at " + points[i].call.text;
      });
  printSummary(command, clean.calls.size(), points, endings);
}

// Once the journal is gone the change is in the file for good. Giving up the
// lock can still fail then, and SQLite reports it as the statement's error;
// but the lock goes as soon as the process closes the file, which it does at
// once, so nothing of the failure outlives the command. The command reports
// its success: a failure would only make whoever retries it add the to-do
// twice, or see "No todo found" for the to-do it just removed. (A failed sync
// of the directory after the journal's removal is different: a power cut
// could still undo the change, so it is reported; the enumeration above
// fails it with each of its errors.)
TEST(AfterTheCommit, AFailureToReleaseTheLockReportsTheStoredChange) {
  if (const std::string problem = tracerProblem(); !problem.empty()) {
    if (inCI()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  for (const Command& command : commands()) {
    if (!command.writes) continue;
    const Home home(command);
    const TracedRun clean = runTraced(home.path(), command.args);
    // The lock calls after each removal of the journal give the locks up,
    // until a lock on the byte at 1 GiB (SQLite's pending byte) begins the
    // next statement.
    std::vector<Call> releases;
    bool releasing = false;
    for (const Call& call : clean.calls) {
      const std::optional<LockRequest> lock = lockRequest(call);
      if (lock && lock->type != "F_UNLCK" && lock->start == kPendingByte) releasing = false;
      if (releasing && lock) releases.push_back(call);
      releasing = releasing || removesTheJournal(call);
    }
    ASSERT_FALSE(releases.empty()) << command.label << " releases no lock after its commit";
    for (const Call& release : releases) {
      SCOPED_TRACE(command.label + " with EIO at " + release.text);
      const Home failing(command);
      const Fault fault{release.name, release.occurrence, "EIO"};
      const TracedRun run = runTraced(failing.path(), command.args, &fault, &release);
      EXPECT_EQ(run.problem, "");
      EXPECT_EQ(run.result.status, 0) << describe(run.result);
      EXPECT_EQ(run.result.out, command.success);
      EXPECT_EQ(run.result.err, "");
      std::vector<std::string> problems;
      expectSettlesTo(failing, command.after, problems);
      EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, FailureAtEveryCall, testing::ValuesIn(commandLabels()),
                         [](const testing::TestParamInfo<std::string>& row) { return row.param; });

}  // namespace
}  // namespace tests
