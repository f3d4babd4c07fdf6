// `bexil list | head -n 1` on a long list: the reader goes away after one
// line, and bexil must end quietly: no message, no core dump (being ended
// by SIGPIPE is how a program leaves a pipeline early).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/capture.h"
#include "tests/support/database.h"
#include "tests/support/run.h"

namespace tests {
namespace {

class BrokenPipe : public testing::Test {
 protected:
  // Far more to-dos than a pipe holds, so the listing is still being
  // written when the reader leaves.
  void SetUp() override {
    ASSERT_EQ(runBexilIn(home_.path(), {"list"}).status, 0);
    std::vector<StoredTodo> todos;
    for (int i = 0; i < 20000; ++i)
      todos.push_back({0, "todo " + std::to_string(i), std::string(100, 'd'), i % 3 == 0});
    ASSERT_EQ(insertTodos(home_.path() + "/.bexil/todos.db", todos), "");
  }

  TempDir home_;
};

TEST_F(BrokenPipe, ReaderLeavingAfterOneLineEndsTheListingQuietly) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  Capture err;
  const pid_t list = spawnBexil({"list"}, home_.path(), ends[1], err.fd());
  close(ends[1]);
  ASSERT_GT(list, 0);
  char byte = 0;
  std::string line;
  while (read(ends[0], &byte, 1) == 1 && byte != '\n') line += byte;
  EXPECT_EQ(line, "");  // the listing opens with an empty line
  close(ends[0]);
  const int raw = waitRaw(list);
  EXPECT_FALSE(WIFSIGNALED(raw) && WCOREDUMP(raw)) << "core dumped";
  const int status = exitStatus(raw);
  EXPECT_TRUE(status == 0 || status == 128 + SIGPIPE) << "status " << status;
  EXPECT_EQ(err.contents(), "");
}

TEST_F(BrokenPipe, PipelineIntoHeadInAShell) {
  RunOptions shell;
  shell.env = {"HOME=" + home_.path()};
  const RunResult run =
      runProgram({"/bin/sh", "-c", "\"$1\" list | head -n 1", "sh", bexilBinary()}, shell);
  EXPECT_EQ(run.out, "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace tests
