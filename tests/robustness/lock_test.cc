// Another process holding the database: a command waits for it, goes on
// when the lock goes within the five-second busy timeout, and gives up with
// "database is locked" when it does not. The bounds on the waits are wide on
// purpose: a loaded two-core machine may start a process a second late or
// more, and only the order of events is certain.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/capture.h"
#include "tests/support/database.h"
#include "tests/support/lock_holder.h"
#include "tests/support/run.h"

namespace tests {
namespace {

using Clock = std::chrono::steady_clock;

class Locks : public testing::Test {
 protected:
  Locks() : dbPath_(home_.path() + "/.bexil/todos.db") {
    EXPECT_EQ(runBexilIn(home_.path(), {"add", "-t", "before", "-d", "the lock"}).status, 0);
  }

  TempDir home_;
  std::string dbPath_;
};

TEST_F(Locks, CommandWaitsForALockThatGoesAndThenSucceeds) {
  LockHolder holder(dbPath_, "BEGIN EXCLUSIVE;");
  ASSERT_TRUE(holder.ready()) << holder.error();
  Capture out;
  Capture err;
  const Clock::time_point start = Clock::now();
  const pid_t add =
      spawnBexil({"add", "-t", "waited", "-d", "for the lock"}, home_.path(), out.fd(), err.fd());
  ASSERT_GT(add, 0);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  holder.release();
  EXPECT_EQ(exitStatus(waitRaw(add)), 0);
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(out.contents(), "Todo added successfully!\n");
  EXPECT_EQ(err.contents(), "");
  // The lock was held for the first second, so the add cannot have finished
  // sooner; an hour-long wait would mean it was stuck, not waiting.
  EXPECT_GE(waited, 1.0);
  EXPECT_LT(waited, 60.0);
  ASSERT_EQ(readTodos(dbPath_).size(), 2U);
  EXPECT_EQ(readTodos(dbPath_)[1].title, "waited");
}

TEST_F(Locks, CommandGivesUpAfterFiveSeconds) {
  LockHolder holder(dbPath_, "BEGIN EXCLUSIVE;");
  ASSERT_TRUE(holder.ready()) << holder.error();
  const Clock::time_point start = Clock::now();
  const RunResult add = runBexilIn(home_.path(), {"add", "-t", "never", "-d", "stored"});
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  holder.release();
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(add.out, "");
  EXPECT_EQ(maskTimes(add.err), "<time> database is locked\n");
  // About five seconds of waiting; a little less would do if the clock were
  // coarse, far more would mean no timeout at all.
  EXPECT_GE(waited, 4.0);
  EXPECT_LT(waited, 60.0);
  ASSERT_EQ(readTodos(dbPath_).size(), 1U);
  EXPECT_EQ(integrityCheck(dbPath_), "ok");
}

}  // namespace
}  // namespace tests
