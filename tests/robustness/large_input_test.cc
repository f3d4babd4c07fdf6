// Large titles and descriptions are stored and listed back whole, byte for
// byte. Linux hands a program at most 128 KiB in one argument, so the
// largest to-do that can come through the real command line is added by
// the binary, and a 1 MiB one by the same start-up and command line run
// in a forked process. Windows hands a program one command line of at most
// 32767 UTF-16 units, read as Unicode: there the largest to-do is two
// halves of that, of valid UTF-8.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "cli/execute.h"
#include "cmd/bexil/command_tree.h"
#include "cmd/bexil/startup.h"
#include "tests/support/capture.h"
#include "tests/support/listing.h"
#include "tests/support/run.h"
#include "tests/support/windows_target.h"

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

// The characters of a Windows command line's largest arguments: every
// ASCII character but NUL, and characters of two, three and four bytes
// (the last one two UTF-16 units).
constexpr const char* kWideCharacters[] = {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"};
// Characters per argument: two of them, their quoting and the program's
// path stay below the command line's 32767 units.
constexpr size_t kLargestWindowsArgument = 15 * 1024;

// `count` characters, as varied() runs through bytes.
std::string variedCharacters(size_t count, unsigned seed) {
  constexpr size_t kKinds = 127 + std::size(kWideCharacters);
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    const size_t kind = (i * 7 + seed) % kKinds;
    if (kind < 127) {
      text += static_cast<char>(kind + 1);
    } else {
      text += kWideCharacters[kind - 127];
    }
  }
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
  const bool windows = drivesWindowsProgram();
  const std::string title =
      windows ? variedCharacters(kLargestWindowsArgument, 1) : varied(kLargestArgument, 1);
  const std::string description =
      windows ? variedCharacters(kLargestWindowsArgument, 2) : varied(kLargestArgument, 2);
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
