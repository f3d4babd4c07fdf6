// bexil killed with SIGKILL at random moments: in the middle of its write,
// while it waits for a lock, and with the process that held the write lock
// killed in the middle of its transaction. SQLite's journal must leave the
// file sound, every add that reported success must be there once, and the
// next command must work.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/capture.h"
#include "tests/support/database.h"
#include "tests/support/lock_holder.h"
#include "tests/support/run.h"
#include "tests/support/windows_target.h"

namespace tests {
namespace {

constexpr const char* kAdded = "Todo added successfully!\n";

// One add that may be killed, and what it showed before it ended.
struct Attempt {
  std::string title;
  bool killed = false;    // a SIGKILL was sent (it may have finished first)
  bool reported = false;  // it printed success
};

class Crashes : public testing::Test {
 protected:
  Crashes() : dbPath_(home_.path() + "/.bexil/todos.db") {}

  // Starts an add of `title`; the caller waits for it or kills it.
  pid_t startAdd(const std::string& title, Capture& out, Capture& err) {
    return spawnBexil({"add", "-t", title, "-d", "crash test"}, home_.path(), out.fd(), err.fd());
  }

  // What an add that ended showed: success only with the exact line, and
  // an add that was not killed must have succeeded.
  void collect(Attempt& attempt, int raw, const Capture& out, const Capture& err) {
    attempt.reported = out.contents() == kAdded;
    if (!attempt.killed) {
      EXPECT_EQ(exitStatus(raw), 0) << attempt.title << ": " << err.contents();
      EXPECT_TRUE(attempt.reported) << attempt.title;
    }
  }

  // After the crashes: the next command recovers whatever was left half
  // written and works; the file is sound; every reported add is there once
  // and no add is there twice.
  void expectSoundAfter(const std::vector<Attempt>& attempts) {
    const RunResult list = runBexilIn(home_.path(), {"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(integrityCheck(dbPath_), "ok");

    const std::vector<StoredTodo> rows = readTodos(dbPath_);
    std::map<std::string, int> copies;
    for (const StoredTodo& row : rows) ++copies[row.title];
    for (const auto& [title, count] : copies) EXPECT_EQ(count, 1) << title;
    int killed = 0;
    int reported = 0;
    int killedButStored = 0;  // killed after its commit, before it could say so
    for (const Attempt& attempt : attempts) {
      const bool stored = copies.contains(attempt.title);
      if (attempt.reported) ++reported;
      if (attempt.killed) ++killed;
      if (attempt.reported) {
        EXPECT_TRUE(stored) << attempt.title << " was reported as added";
      }
      if (!attempt.reported && stored) ++killedButStored;
    }

    const RunResult add = runBexilIn(home_.path(), {"add", "-t", "after", "-d", "the crashes"});
    EXPECT_EQ(add.out, kAdded) << add.err;
    // A journal that a kill left before its header was written is no hot
    // journal, and reads leave it; the next write removes it.
    EXPECT_FALSE(std::filesystem::exists(dbPath_ + "-journal")) << "journal left behind";
    std::printf(
        "crashes: %zu adds, %d sent SIGKILL, %d reported success, %zu stored (%d of them "
        "killed between their commit and their message)\n",
        attempts.size(), killed, reported, rows.size(), killedButStored);
  }

  TempDir home_;
  std::string dbPath_;
};

TEST_F(Crashes, AddsKilledAtRandomMoments) {
  ASSERT_EQ(runBexilIn(home_.path(), {"list"}).status, 0);
  constexpr int kStreams = 4;
  // bexil.exe under wine takes some twenty times as long, most of it
  // wine's start-up, so its kills are spread twenty times as wide, over
  // fewer adds.
  const bool wine = drivesWindowsProgram();
  const int addsEach = wine ? 25 : 60;
  std::vector<Attempt> attempts(static_cast<size_t>(kStreams * addsEach));
  std::vector<std::thread> streams;
  for (int s = 0; s < kStreams; ++s) {
    streams.emplace_back([&, s] {
      std::mt19937 random(static_cast<unsigned>(s) * 7919U + 17U);
      // An add takes a few milliseconds, most of them in its file syncs; the
      // kills land before, inside and after its write.
      std::uniform_int_distribution<int> delayMicros(0, wine ? 120000 : 6000);
      for (int n = 0; n < addsEach; ++n) {
        Attempt& attempt = attempts[static_cast<size_t>(s * addsEach + n)];
        attempt.title = "stream " + std::to_string(s) + " add " + std::to_string(n);
        Capture out;
        Capture err;
        const pid_t pid = startAdd(attempt.title, out, err);
        ASSERT_GT(pid, 0);
        if (random() % 2 == 0) {
          std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
          kill(pid, SIGKILL);
          attempt.killed = true;
        }
        collect(attempt, waitRaw(pid), out, err);
      }
    });
  }
  for (std::thread& stream : streams) stream.join();
  expectSoundAfter(attempts);
}

TEST_F(Crashes, KilledWhileAnotherHoldsTheWriteLock) {
  ASSERT_EQ(runBexilIn(home_.path(), {"list"}).status, 0);
  std::vector<Attempt> attempts;
  std::mt19937 random(4242);
  for (int round = 0; round < 5; ++round) {
    // The holder writes more than its one-page cache holds, so its changes
    // reach the file before it commits: killed, it leaves a hot journal
    // for the next process to roll back.
    LockHolder holder(
        dbPath_,
        "PRAGMA cache_size = 1; BEGIN IMMEDIATE;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
        " INSERT INTO todos (title, description) SELECT 'uncommitted', printf('%.2000c', 'x')"
        " FROM n;");
    ASSERT_TRUE(holder.ready()) << holder.error();
    ASSERT_TRUE(std::filesystem::exists(dbPath_ + "-journal"));

    // Adds that wait for the lock; some are killed while they wait.
    constexpr int kWaiting = 6;
    std::vector<Capture> outs(kWaiting);
    std::vector<Capture> errs(kWaiting);
    std::vector<pid_t> pids;
    const size_t first = attempts.size();
    for (int k = 0; k < kWaiting; ++k) {
      attempts.push_back({"round " + std::to_string(round) + " add " + std::to_string(k)});
      pids.push_back(startAdd(attempts.back().title, outs[static_cast<size_t>(k)],
                              errs[static_cast<size_t>(k)]));
      ASSERT_GT(pids.back(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int k = 0; k < kWaiting; k += 2) {
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 100));
      kill(pids[static_cast<size_t>(k)], SIGKILL);
      attempts[first + static_cast<size_t>(k)].killed = true;
    }
    // The holder dies in the middle of its transaction; the adds still
    // waiting must then get the lock, recover the file and succeed.
    holder.crash();
    for (int k = 0; k < kWaiting; ++k) {
      const size_t i = static_cast<size_t>(k);
      collect(attempts[first + i], waitRaw(pids[i]), outs[i], errs[i]);
    }
  }
  expectSoundAfter(attempts);
  for (const StoredTodo& row : readTodos(dbPath_))
    EXPECT_NE(row.title, "uncommitted") << "a transaction that never committed left row " << row.id;
}

}  // namespace
}  // namespace tests
