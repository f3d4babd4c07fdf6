// Many bexil processes on one HOME at the same moment: 16 streams of adds
// (6 of bexil.exe under wine),
// with lists, completes and removes running among them. Under that much
// contention on a slow or busy machine, a process may wait out the busy
// timeout; that is SQLite's lock doing its work, not a fault. What must hold
// is that every process either does its whole job or fails with the one
// fatal line "database is locked" and changes nothing, and that the file stays
// sound. How many ran out of time is reported as a figure, never judged.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/database.h"
#include "tests/support/run.h"
#include "tests/support/windows_target.h"

namespace tests {
namespace {

using Clock = std::chrono::steady_clock;

// bexil.exe under wine: fewer, since every process of it also keeps wine's
// one server busy.
int adders() { return drivesWindowsProgram() ? 6 : 16; }
int addsEach() { return drivesWindowsProgram() ? 25 : 50; }
// To-dos that exist before the load starts, for complete and remove to find.
constexpr int kTargets = 32;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// How one run ended.
enum class Outcome {
  kDone,      // exit 0, the expected output, nothing on standard error
  kTimedOut,  // exit 1, only the fatal line "database is locked"
  kWrong,     // anything else: a fault
};

// What the runs of one kind of command showed, gathered from all threads.
struct Tally {
  std::mutex mutex;
  int runs = 0;
  int timeouts = 0;
  std::vector<std::string> wrong;  // one line per run that ended otherwise
  double slowest = 0;              // seconds

  void record(const std::vector<std::string>& args, const RunResult& result, Outcome outcome,
              double seconds) {
    std::lock_guard<std::mutex> lock(mutex);
    ++runs;
    if (seconds > slowest) slowest = seconds;
    if (outcome == Outcome::kTimedOut) ++timeouts;
    if (outcome == Outcome::kWrong) {
      wrong.push_back(args.front() + " -> status " + std::to_string(result.status) + ", stdout " +
                      testing::PrintToString(result.out) + ", stderr " +
                      testing::PrintToString(result.err));
    }
  }
};

// Both sections, each to-do in at most one of them: a listing reads one
// state of the file, whatever commits while it runs.
bool isWholeListing(const std::string& out) {
  if (!out.starts_with("\nPending Todos:\n-------------\n") ||
      out.find("Completed Todos:\n---------------\n") == std::string::npos)
    return false;
  std::set<std::string> ids;
  for (size_t line = 0; line < out.size();) {
    if (out[line] == '[' && !ids.insert(out.substr(line, out.find(']', line) - line)).second)
      return false;
    const size_t end = out.find('\n', line);
    if (end == std::string::npos) break;
    line = end + 1;
  }
  return true;
}

// A failure is the lock's time-out and nothing else, and it comes before
// anything is printed: a list waits for the lock only before its first line.
Outcome classify(const RunResult& result, bool acceptedOutput) {
  if (result.status == 0 && result.err.empty() && acceptedOutput) return Outcome::kDone;
  if (result.status == 1 && result.out.empty() &&
      maskTimes(result.err) == "<time> database is locked\n") {
    return Outcome::kTimedOut;
  }
  return Outcome::kWrong;
}

TEST(Load, ManyProcessesAtOnceEachDoAllOrNothing) {
  const int streams = adders();
  const int addsPerStream = addsEach();
  TempDir home;
  const std::string dbPath = home.path() + "/.bexil/todos.db";
  ASSERT_EQ(runBexilIn(home.path(), {"list"}).status, 0);
  std::vector<StoredTodo> targets;
  for (int i = 1; i <= kTargets; ++i) targets.push_back({0, "target " + std::to_string(i), "t", 0});
  ASSERT_EQ(insertTodos(dbPath, targets), "");

  Tally adds;
  Tally lists;
  Tally changes;
  std::latch start(streams + 2);
  std::atomic<int> addersLeft = streams;
  const Clock::time_point began = Clock::now();

  // Runs one command, records how it ended and returns that.
  auto run = [&](Tally& tally, const std::vector<std::string>& args, auto accept) {
    const Clock::time_point t = Clock::now();
    RunResult result = runBexilIn(home.path(), args);
    const Outcome outcome = classify(result, accept(result.out));
    tally.record(args, result, outcome, secondsSince(t));
    return outcome;
  };

  std::vector<std::thread> threads;
  // How each add ended, by title; each thread writes only its own stream.
  std::vector<std::vector<std::pair<std::string, Outcome>>> added(static_cast<size_t>(streams));
  for (int w = 0; w < streams; ++w) {
    threads.emplace_back([&, w] {
      start.arrive_and_wait();
      for (int n = 0; n < addsPerStream; ++n) {
        const std::string title = "stream " + std::to_string(w) + " todo " + std::to_string(n);
        added[static_cast<size_t>(w)].emplace_back(
            title, run(adds, {"add", "-t", title, "-d", "load"},
                       [](const std::string& out) { return out == "Todo added successfully!\n"; }));
      }
      --addersLeft;
    });
  }
  // Lists over and over while the adds go on.
  threads.emplace_back([&] {
    start.arrive_and_wait();
    while (addersLeft > 0) run(lists, {"list"}, isWholeListing);
  });
  // Completes the odd targets and removes the even ones, spread over the load.
  std::vector<Outcome> changed(kTargets + 1);
  threads.emplace_back([&] {
    start.arrive_and_wait();
    for (int i = 1; i <= kTargets; ++i) {
      const std::string id = std::to_string(i);
      if (i % 2 == 1) {
        changed[static_cast<size_t>(i)] =
            run(changes, {"complete", "-i", id}, [&](const std::string& out) {
              return out == "Todo " + id + " marked as completed!\n";
            });
      } else {
        changed[static_cast<size_t>(i)] =
            run(changes, {"remove", "-i", id}, [&](const std::string& out) {
              return out == "Todo " + id + " removed successfully!\n";
            });
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  for (std::thread& thread : threads) thread.join();
  const double wall = secondsSince(began);

  for (Tally* tally : {&adds, &lists, &changes})
    for (const std::string& line : tally->wrong) ADD_FAILURE() << line;
  EXPECT_EQ(adds.runs, streams * addsPerStream);
  EXPECT_GT(lists.runs, 0);

  const std::string integrity = integrityCheck(dbPath);
  EXPECT_EQ(integrity, "ok");
  const std::vector<StoredTodo> rows = readTodos(dbPath);
  std::map<std::string, const StoredTodo*> byTitle;
  std::map<std::string, int> copies;
  std::set<int64_t> ids;
  for (const StoredTodo& row : rows) {
    ++copies[row.title];
    byTitle[row.title] = &row;
    EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
  }

  // An add that succeeded is stored once; one that timed out, not at all.
  size_t expectedRows = 0;
  for (const auto& stream : added) {
    for (const auto& [title, outcome] : stream) {
      if (outcome == Outcome::kWrong) continue;  // already a failure above
      const int want = outcome == Outcome::kDone ? 1 : 0;
      EXPECT_EQ(copies[title], want) << title;
      expectedRows += static_cast<size_t>(want);
    }
  }
  // A complete or remove that succeeded took effect; one that timed out left
  // its target as it was.
  for (int i = 1; i <= kTargets; ++i) {
    const Outcome outcome = changed[static_cast<size_t>(i)];
    if (outcome == Outcome::kWrong) continue;
    const std::string title = "target " + std::to_string(i);
    const bool done = outcome == Outcome::kDone;
    const bool removed = i % 2 == 0 && done;
    EXPECT_EQ(copies[title], removed ? 0 : 1) << title;
    if (!removed) {
      ++expectedRows;
      if (byTitle.contains(title)) {
        EXPECT_EQ(byTitle[title]->completed, i % 2 == 1 && done ? 1 : 0) << title;
      }
    }
  }
  if (adds.wrong.empty() && changes.wrong.empty()) {
    EXPECT_EQ(rows.size(), expectedRows);
  }

  const int timeouts = adds.timeouts + lists.timeouts + changes.timeouts;
  RecordProperty("lock_timeouts", timeouts);
  RecordProperty("slowest_add_ms", static_cast<int>(adds.slowest * 1000));
  // The "figure: " line is the one tools/test repeats at the end of its run.
  const int processes = adds.runs + lists.runs + changes.runs;
  std::printf(
      "load: %d processes (%d adds in %d streams, %d lists, %d completes and removes)\n"
      "load: wall time %.1f s; slowest add %.2f s, slowest list %.2f s; integrity check: %s\n"
      "figure: lock time-outs under load: %d of %d processes (%d adds, %d lists, %d completes "
      "and removes)\n",
      processes, adds.runs, streams, lists.runs, changes.runs, wall, adds.slowest, lists.slowest,
      integrity.c_str(), timeouts, processes, adds.timeouts, lists.timeouts, changes.timeouts);
}

}  // namespace
}  // namespace tests
