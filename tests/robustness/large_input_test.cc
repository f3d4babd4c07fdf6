// Large titles and descriptions are stored and listed back whole, byte for
// byte. Linux hands a program at most 128 KiB in one argument, so the
// largest to-do that can come through the real command line is added by
// the binary, and a 1 MiB one by the same start-up and command line run
// in a forked process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/execute.h"
#include "cmd/bexil/command_tree.h"
#include "cmd/bexil/startup.h"
#include "tests/support/capture.h"
#include "tests/support/listing.h"
#include "tests/support/run.h"

namespace tests {
namespace {

constexpr const char* kAdded = "Todo added successfully!\n";
// The kernel's limit for one argument, its terminating NUL included.
constexpr size_t kLargestArgument = 128 * 1024 - 1;

// `size` bytes running through every byte value but NUL (which no argument
// can hold), so that newlines, percent signs, quotes, invalid UTF-8 and
// control characters all come through.
std::string varied(size_t size, unsigned seed) {
  std::string text(size, ' ');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(1 + (i * 7 + seed) % 255);
  return text;
}

// What main does, in a forked process, with arguments that no exec could
// carry: start-up from HOME, then the command line over `args`.
RunResult runInProcess(const std::string& home, const std::vector<std::string>& args) {
  Capture out;
  Capture err;
  RunResult outcome;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out.fd(), STDOUT_FILENO);
    dup2(err.fd(), STDERR_FILENO);
    setenv("HOME", home.c_str(), 1);
    const cli::ProgramState state = cmd::startUp();
    _exit(cli::executeRoot(cmd::bexilRoot(), args, state).ok() ? 0 : 1);
  }
  outcome.status = exitStatus(waitRaw(pid));
  outcome.out = out.contents();
  outcome.err = err.contents();
  return outcome;
}

TEST(LargeInput, LargestArgumentsThroughTheCommandLine) {
  TempDir home;
  const std::string title = varied(kLargestArgument, 1);
  const std::string description = varied(kLargestArgument, 2);
  const RunResult add = runBexilIn(home.path(), {"add", "-t", title, "-d", description});
  EXPECT_EQ(add.err, "");
  EXPECT_EQ(add.out, kAdded);
  const RunResult list = runBexilIn(home.path(), {"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(list.out == expected::listing({{1, title, description}}, {}))
      << list.out.size() << " bytes listed";
}

TEST(LargeInput, OneMebibyteTitleAndDescription) {
  TempDir home;
  const std::string title = varied(1024 * 1024, 3);
  const std::string description = varied(1024 * 1024, 4);
  const RunResult add =
      runInProcess(home.path(), {"add", "--title", title, "--description=" + description});
  EXPECT_EQ(add.err, "");
  EXPECT_EQ(add.out, kAdded);
  EXPECT_EQ(add.status, 0);
  const RunResult list = runBexilIn(home.path(), {"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(list.out == expected::listing({{1, title, description}}, {}))
      << list.out.size() << " bytes listed";
}

}  // namespace
}  // namespace tests
