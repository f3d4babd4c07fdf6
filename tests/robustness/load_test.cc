// Many bexil processes on one HOME at the same moment: 16 streams of adds,
// with lists, completes and removes running among them. Nothing may fail,
// and every add that reported success must be in the table exactly once.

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

namespace tests {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAdders = 16;
constexpr int kAddsEach = 50;
// To-dos that exist before the load starts, for complete and remove to find.
constexpr int kTargets = 32;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the runs of one kind of command showed, gathered from all threads.
struct Tally {
  std::mutex mutex;
  int runs = 0;
  std::vector<std::string> failures;  // one line per failed run
  double slowest = 0;                 // seconds

  void record(const std::vector<std::string>& args, const RunResult& outcome, bool ok,
              double seconds) {
    std::lock_guard<std::mutex> lock(mutex);
    ++runs;
    if (seconds > slowest) slowest = seconds;
    if (!ok) {
      failures.push_back(args.front() + " -> status " + std::to_string(outcome.status) +
                         ", stdout " + testing::PrintToString(outcome.out) + ", stderr " +
                         testing::PrintToString(outcome.err));
    }
  }
};

bool isWholeListing(const std::string& out) {
  return out.starts_with("\nPending Todos:\n-------------\n") &&
         out.find("Completed Todos:\n---------------\n") != std::string::npos;
}

TEST(Load, SixteenProcessesAddingAtOnceLoseNothing) {
  TempDir home;
  const std::string dbPath = home.path() + "/.bexil/todos.db";
  ASSERT_EQ(runBexilIn(home.path(), {"list"}).status, 0);
  std::vector<StoredTodo> targets;
  for (int i = 1; i <= kTargets; ++i) targets.push_back({0, "target " + std::to_string(i), "t", 0});
  ASSERT_EQ(insertTodos(dbPath, targets), "");

  Tally adds;
  Tally lists;
  Tally changes;
  std::latch start(kAdders + 2);
  std::atomic<int> addersLeft = kAdders;
  const Clock::time_point began = Clock::now();

  // Runs one command and records it; true when it succeeded and printed
  // what `accept` takes.
  auto run = [&](Tally& tally, const std::vector<std::string>& args, auto accept) {
    const Clock::time_point t = Clock::now();
    RunResult outcome = runBexilIn(home.path(), args);
    const bool ok = outcome.status == 0 && outcome.err.empty() && accept(outcome.out);
    tally.record(args, outcome, ok, secondsSince(t));
    return ok;
  };

  std::vector<std::thread> threads;
  std::mutex reportedMutex;
  std::vector<std::string> reported;  // titles whose add printed success
  for (int w = 0; w < kAdders; ++w) {
    threads.emplace_back([&, w] {
      start.arrive_and_wait();
      for (int n = 0; n < kAddsEach; ++n) {
        const std::string title = "stream " + std::to_string(w) + " todo " + std::to_string(n);
        if (run(adds, {"add", "-t", title, "-d", "load"},
                [](const std::string& out) { return out == "Todo added successfully!\n"; })) {
          std::lock_guard<std::mutex> lock(reportedMutex);
          reported.push_back(title);
        }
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
  threads.emplace_back([&] {
    start.arrive_and_wait();
    for (int i = 1; i <= kTargets; ++i) {
      const std::string id = std::to_string(i);
      if (i % 2 == 1) {
        run(changes, {"complete", "-i", id}, [&](const std::string& out) {
          return out == "Todo " + id + " marked as completed!\n";
        });
      } else {
        run(changes, {"remove", "-i", id}, [&](const std::string& out) {
          return out == "Todo " + id + " removed successfully!\n";
        });
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  for (std::thread& thread : threads) thread.join();
  const double wall = secondsSince(began);

  const std::string integrity = integrityCheck(dbPath);
  EXPECT_EQ(integrity, "ok");
  const std::vector<StoredTodo> rows = readTodos(dbPath);
  std::map<std::string, int> copies;
  std::set<int64_t> ids;
  for (const StoredTodo& row : rows) {
    ++copies[row.title];
    EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
  }
  for (const std::string& title : reported) EXPECT_EQ(copies[title], 1) << title;
  for (int i = 1; i <= kTargets; ++i) {
    const std::string title = "target " + std::to_string(i);
    EXPECT_EQ(copies[title], i % 2 == 1 ? 1 : 0) << title;
  }
  for (const StoredTodo& row : rows) {
    if (row.title.starts_with("target ")) {
      EXPECT_EQ(row.completed, 1) << row.title;
    }
  }
  EXPECT_EQ(rows.size(), static_cast<size_t>(kAdders * kAddsEach + kTargets / 2));

  for (Tally* tally : {&adds, &lists, &changes})
    for (const std::string& failure : tally->failures) ADD_FAILURE() << failure;
  EXPECT_EQ(adds.runs, kAdders * kAddsEach);
  EXPECT_GT(lists.runs, 0);

  const int failures =
      static_cast<int>(adds.failures.size() + lists.failures.size() + changes.failures.size());
  std::printf(
      "load: %d processes (%d adds in %d streams, %d lists, %d completes and removes)\n"
      "load: %d statements (%d inserts, %d queries, %d updates and deletes), each process also "
      "running the schema statement\n"
      "load: %d failures; %zu adds reported; integrity check: %s\n"
      "load: wall time %.1f s; slowest add %.2f s, slowest list %.2f s\n",
      adds.runs + lists.runs + changes.runs, adds.runs, kAdders, lists.runs, changes.runs,
      adds.runs + 2 * lists.runs + changes.runs, adds.runs, 2 * lists.runs, changes.runs, failures,
      reported.size(), integrity.c_str(), wall, adds.slowest, lists.slowest);
}

}  // namespace
}  // namespace tests
