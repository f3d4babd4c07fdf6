// Another process holding the database: a command waits for it, goes on
// when the lock goes within five seconds, and gives up with "database is
// locked" when it does not.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/robustness/database.h"
#include "tests/support/run.h"

namespace {

using Clock = std::chrono::steady_clock;

class Locks : public testing::Test {
 protected:
  Locks() : dbPath_(home_.path() + "/.bexil/todos.db") {
    EXPECT_EQ(
        testing_support::runBexilIn(home_.path(), {"add", "-t", "before", "-d", "the lock"}).status,
        0);
  }

  testing_support::TempDir home_;
  std::string dbPath_;
};

TEST_F(Locks, CommandWaitsForALockThatGoesAndThenSucceeds) {
  robustness::LockHolder holder(dbPath_, "BEGIN EXCLUSIVE;");
  ASSERT_TRUE(holder.ready()) << holder.error();
  testing_support::Capture out;
  testing_support::Capture err;
  const Clock::time_point start = Clock::now();
  const pid_t add = testing_support::spawnBexil({"add", "-t", "waited", "-d", "for the lock"},
                                                home_.path(), out.fd(), err.fd());
  ASSERT_GT(add, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  holder.release();
  EXPECT_EQ(testing_support::exitStatus(testing_support::waitRaw(add)), 0);
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(out.contents(), "Todo added successfully!\n");
  EXPECT_EQ(err.contents(), "");
  EXPECT_GE(waited, 1.5);
  EXPECT_LT(waited, 5.0);
  ASSERT_EQ(robustness::readTodos(dbPath_).size(), 2U);
  EXPECT_EQ(robustness::readTodos(dbPath_)[1].title, "waited");
}

TEST_F(Locks, CommandGivesUpAfterFiveSeconds) {
  robustness::LockHolder holder(dbPath_, "BEGIN EXCLUSIVE;");
  ASSERT_TRUE(holder.ready()) << holder.error();
  const Clock::time_point start = Clock::now();
  const testing_support::RunResult add =
      testing_support::runBexilIn(home_.path(), {"add", "-t", "never", "-d", "stored"});
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  holder.release();
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(add.out, "");
  EXPECT_EQ(testing_support::maskTimes(add.err), "<time> database is locked\n");
  EXPECT_GE(waited, 4.9);
  EXPECT_LT(waited, 7.0);
  ASSERT_EQ(robustness::readTodos(dbPath_).size(), 1U);
  EXPECT_EQ(robustness::integrityCheck(dbPath_), "ok");
}

}  // namespace
