// The runner itself: a runner that lost bytes, mixed streams or leaked the
// test's environment would let end-to-end tests pass or fail for the wrong
// reason. Ordinary system tools stand in for the program here.

#include "tests/support/run.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tests {
namespace {

RunResult runTool(const std::string& tool, const std::vector<std::string>& args,
                  const RunOptions& options = {}) {
  std::vector<std::string> argv = {tool};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv, options);
}

TEST(Run, CollectsLargeOutputOnBothStreamsWhileFeedingInput) {
  RunOptions options;
  options.input = std::string(1 << 20, 'i');
  const RunResult result = runTool(
      "/bin/sh",
      {"-c", "head -c 1048576 /dev/zero | tr '\\0' e >&2; cat; head -c 300000 /dev/zero"}, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, std::string(1 << 20, 'e'));
  EXPECT_EQ(result.out, options.input + std::string(300000, '\0'));
}

TEST(Run, ChildGetsOnlyTheGivenEnvironmentPlusPathAndUtc) {
  RunOptions options;
  options.env = {"HOME=/nowhere"};
  const RunResult plain = runTool("/usr/bin/env", {}, options);
  EXPECT_EQ(plain.out.find("HOME=/nowhere\nPATH="), 0u) << plain.out;
  EXPECT_NE(plain.out.find("\nTZ=UTC\n"), std::string::npos) << plain.out;
  EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'), 3) << plain.out;

  options.env = {"TZ=Asia/Tokyo", "PATH=/x"};
  EXPECT_EQ(runTool("/usr/bin/env", {}, options).out, "TZ=Asia/Tokyo\nPATH=/x\n");
}

TEST(Run, ReportsExitStatusSignalAndWorkingDirectory) {
  EXPECT_EQ(runTool("/bin/sh", {"-c", "exit 3"}).status, 3);
  EXPECT_EQ(runTool("/bin/sh", {"-c", "kill -9 $$"}).status, 128 + 9);
  TempDir dir;
  RunOptions options;
  options.cwd = dir.path();
  EXPECT_EQ(runTool("/bin/pwd", {"-P"}, options).out, dir.path() + "\n");
  const RunResult missing = runTool("/nonexistent/tool", {});
  EXPECT_EQ(missing.status, 127);
  EXPECT_NE(missing.err.find("cannot start /nonexistent/tool"), std::string::npos);
}

TEST(Run, MergesStreamsInOrderAndSurvivesInputNobodyReads) {
  RunOptions options;
  options.mergeStreams = true;
  const RunResult merged = runTool("/bin/sh", {"-c", "echo a; echo b >&2; echo c"}, options);
  EXPECT_EQ(merged.out, "a\nb\nc\n");
  EXPECT_EQ(merged.err, "");
  // More than a pipe holds, to a child that never reads it: the write fails
  // with a broken pipe, which must not end the test process.
  RunOptions unread;
  unread.input = std::string(1 << 20, 'i');
  EXPECT_EQ(runTool("/bin/true", {}, unread).status, 0);
}

TEST(TempDir, RemovesTreesThatLostTheirPermissions) {
  std::string path;
  {
    TempDir dir;
    path = dir.path();
    ASSERT_EQ(mkdir((path + "/a").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((path + "/a/b").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/", (path + "/a/root").c_str()), 0);
    ASSERT_EQ(chmod((path + "/a/b").c_str(), 0), 0);
    ASSERT_EQ(chmod((path + "/a").c_str(), 0), 0);
  }
  struct stat info {};
  EXPECT_NE(lstat(path.c_str(), &info), 0);
}

TEST(MaskTimes, ReplacesOnlyTimesThatStartALine) {
  EXPECT_EQ(maskTimes("2026/12/20 01:44:14 $HOME is not defined\n"),
            "<time> $HOME is not defined\n");
  EXPECT_EQ(maskTimes("a\n12026/01/02 03:04:05 b\nc 2026/12/20 01:44:14 d\n"),
            "a\n<time> b\nc 2026/12/20 01:44:14 d\n");
  EXPECT_EQ(maskTimes("2026/12/20 01:44:14\n826/12/20 01:44:14 x"),
            "2026/12/20 01:44:14\n826/12/20 01:44:14 x");
}

}  // namespace
}  // namespace tests
