// What differs on Windows, end to end: the home directory from HOME or
// USERPROFILE, paths read with either separator and printed with "\",
// names and arguments outside the legacy code page, paths past MAX_PATH, and
// the completion debug file, appended to through Windows' own calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/wide_text.h"
#include "tests/support/expected_texts.h"
#include "tests/support/files.h"
#include "tests/support/listing.h"
#include "tests/support/run.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

RunResult runWith(const std::vector<std::string>& env, const std::vector<std::string>& args,
                  const std::string& cwd = "") {
  RunOptions options;
  options.env = env;
  options.cwd = cwd;
  return runBexil(args, options);
}

// Success output must be empty and the error stream must hold this one line alone; maskTimes hides
// the varying time stamp.
void expectFatal(const RunResult& result, const std::string& text) {
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(maskTimes(result.err), "<time> " + text + "\n");
  EXPECT_EQ(result.status, 1);
}

// One command of a session and what it prints; each succeeds quietly.
struct Step {
  std::vector<std::string> args;
  std::string out;
};

void expectSession(const std::vector<std::string>& env, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE("bexil " + testing::PrintToString(step.args));
    const RunResult result = runWith(env, step.args);
    EXPECT_EQ(result.out, step.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
}

TEST(Home, NeitherHomeNorUserProfileIsFatal) {
  TempDir cwd;
  // A variable set to nothing counts as undefined, just like one that is absent.
  for (const std::vector<std::string>& env :
       std::vector<std::vector<std::string>>{{}, {"HOME=", "USERPROFILE="}, {"USERPROFILE="}}) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"--help"}, {"list"}, {"nosuch"}}) {
      SCOPED_TRACE(testing::PrintToString(env) + " bexil " + testing::PrintToString(args));
      expectFatal(runWith(env, args, cwd.path()), "$HOME and $USERPROFILE are not defined");
    }
  }
  EXPECT_FALSE(exists(cwd.path() + "\\.bexil"));
}

// A first use in a fresh profile, as a Windows user meets it: no HOME.
TEST(Home, FreshUserProfileHoldsTheTodos) {
  TempDir profile;
  const std::vector<std::string> env = {"USERPROFILE=" + profile.path()};
  const std::vector<Step> steps = {
      {{"add", "-t", "Milk", "-d", "Shop"}, "Todo added successfully!\n"},
      {{"list"}, expected::listing({{1, "Milk", "Shop"}}, {})},
      {{"complete", "-i", "1"}, "Todo 1 marked as completed!\n"},
      {{"list"}, expected::listing({}, {{1, "Milk", "Shop"}})},
      {{"remove", "-i", "1"}, "Todo 1 removed successfully!\n"},
      {{"list"}, expected::kEmptyList},
  };
  expectSession(env, steps);
  EXPECT_TRUE(exists(profile.path() + "\\.bexil\\todos.db"));
}

TEST(Home, HomeWinsOverUserProfileUnlessEmpty) {
  TempDir home;
  TempDir profile;
  // The calls below pass this array as an iterator range, so the 5 in `add + 5` has to match its
  // number of elements.
  const std::string add[] = {"add", "-t", "a", "-d", "b"};
  ASSERT_EQ(
      runWith({"HOME=" + home.path(), "USERPROFILE=" + profile.path()}, {add, add + 5}).status, 0);
  EXPECT_TRUE(exists(home.path() + "\\.bexil\\todos.db"));
  // This must be checked before the next run, which does create the directory in the profile.
  EXPECT_FALSE(exists(profile.path() + "\\.bexil"));
  ASSERT_EQ(runWith({"HOME=", "USERPROFILE=" + profile.path()}, {add, add + 5}).status, 0);
  EXPECT_TRUE(exists(profile.path() + "\\.bexil\\todos.db"));
}

// Every spelling of the same home names one data directory, printed with
// the platform's separator.
TEST(DataDirectory, HomeIsReadWithEitherSeparator) {
  TempDir base;
  const std::string home = base.path() + "\\home";
  fs::create_directory(fs::path(base::widen(home)));
  writeFile(home + "\\.bexil", "x");
  std::string forward = home;
  for (char& c : forward)
    if (c == '\\') c = '/';
  for (const std::string& spelling :
       {home, home + "\\", home + "/", forward, forward + "//", home + "\\.\\",
        home + "/missing/..", home + "\\missing\\..\\"}) {
    SCOPED_TRACE("HOME=" + spelling);
    expectFatal(runWith({"HOME=" + spelling}, {"list"}),
                "mkdir " + home + "\\.bexil: not a directory");
  }
  EXPECT_FALSE(exists(home + "\\missing"));
  expectFatal(runWith({"HOME=" + home + "\\.bexil\\sub"}, {"list"}),
              "mkdir " + home + "\\.bexil: not a directory");
}

TEST(DataDirectory, RelativeHomeIsResolvedAgainstTheWorkingDirectory) {
  TempDir cwd;
  EXPECT_EQ(runWith({"HOME=rel/home"}, {"add", "-t", "a", "-d", "b"}, cwd.path()).status, 0);
  EXPECT_TRUE(exists(cwd.path() + "\\rel\\home\\.bexil\\todos.db"));
  writeFile(cwd.path() + "\\rel\\.bexil", "x");
  expectFatal(runWith({"HOME=.\\rel\\..\\rel/"}, {"list"}, cwd.path()),
              "mkdir rel\\.bexil: not a directory");
}

// Names and texts outside any legacy code page arrive whole: the profile's
// folder, the arguments, and what list prints (UTF-8 bytes).
TEST(Unicode, ProfileAndArgumentsOutsideTheCodePage) {
  TempDir base;
  const std::string profile = base.path() + "\\\xe3\x83\xa6\xe3\x83\xbc\xe3\x82\xb6 \xce\xb1";
  const std::string title = "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 \"quoted\\\" \\";
  const std::string description = "a\\\\\" b\tc";
  const std::vector<std::string> env = {"USERPROFILE=" + profile};
  EXPECT_EQ(runWith(env, {"add", "-t", title, "-d", description}).out,
            "Todo added successfully!\n");
  EXPECT_EQ(runWith(env, {"list"}).out, expected::listing({{1, title, description}}, {}));
  EXPECT_TRUE(exists(profile + "\\.bexil\\todos.db"));
  EXPECT_EQ(runWith(env, {"add", "-t", "", "-d", ""}).status, 0);
}

// A home of 300 characters, most of them three bytes long in UTF-8, in
// folders that do not exist yet: every command, and the debug file, work
// there. (wine refuses no long path, so this shows that the long form each
// call gets works; base_test shows which form that is.)
TEST(LongPaths, HomeOf300Characters) {
  TempDir base;
  std::string home = base.path();
  size_t units = base::widen(home).size();
  while (units < 300) {
    // Folders of up to 60 characters, within every file system's limit of a
    // name (ext4's 255 bytes, under wine).
    home += "\\";
    ++units;
    for (int i = 0; i < 60 && units < 300; ++i, ++units) home += i % 2 == 0 ? "\xe6\x97\xa5" : "x";
  }
  ASSERT_EQ(base::widen(home).size(), 300u);
  const std::vector<std::string> env = {"HOME=" + home};
  const std::vector<Step> steps = {
      {{"add", "-t", "Milk", "-d", "Shop"}, "Todo added successfully!\n"},
      {{"complete", "-i", "1"}, "Todo 1 marked as completed!\n"},
      {{"list"}, expected::listing({}, {{1, "Milk", "Shop"}})},
      {{"remove", "-i", "1"}, "Todo 1 removed successfully!\n"},
  };
  expectSession(env, steps);
  EXPECT_TRUE(exists(home + "\\.bexil\\todos.db"));
  EXPECT_FALSE(exists(home + "\\.bexil\\todos.db-journal"));

  const std::string log = home + "\\debug.log";
  const RunResult request =
      runWith({"HOME=" + home, "BASH_COMP_DEBUG_FILE=" + log}, {"__complete", "foo", ""});
  EXPECT_EQ(request.status, 0);
  EXPECT_EQ(readFile(log), "[Debug] [Error] unable to find a command for arguments: [foo]\n");

  // Past what SQLite's layer takes (1040 bytes with the journal's name), a
  // clean failure.
  std::string longer = base.path();
  while (longer.size() < 1100) longer += "\\" + std::string(100, 'x');
  expectFatal(runWith({"HOME=" + longer}, {"list"}), "unable to open database file");
  EXPECT_FALSE(exists(longer + "\\.bexil\\todos.db"));
}

// The request's debug file keeps what it held and gains each line at its
// end, also while other requests append to it at the same time.
TEST(CompletionDebugFile, EveryLineIsAppendedAtTheEnd) {
  TempDir home;
  const std::string log = home.path() + "\\debug.log";
  const std::string earlier = std::string(69, 'e') + "\n";
  writeFile(log, earlier);
  const std::string unknownFoo = "[Debug] [Error] unable to find a command for arguments: [foo]\n";
  const std::vector<std::string> env = {"HOME=" + home.path(), "BASH_COMP_DEBUG_FILE=" + log};
  const auto request = [&] {
    const RunResult result = runWith(env, {"__complete", "foo", ""});
    EXPECT_EQ(result.out, ":0\n");
    EXPECT_EQ(result.err,
              unknownFoo + "Completion ended with directive: ShellCompDirectiveDefault\n");
    EXPECT_EQ(result.status, 0);
  };
  request();
  request();
  EXPECT_EQ(readFile(log), earlier + unknownFoo + unknownFoo);

  // Lines that overwrote one another, or went between the bytes of another,
  // would leave fewer or garbled lines.
  constexpr int kWriters = 4;
  constexpr int kRequestsEach = 3;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&request] {
      for (int r = 0; r < kRequestsEach; ++r) request();
    });
  for (std::thread& writer : writers) writer.join();
  std::string expected = earlier;
  for (int line = 0; line < 2 + kWriters * kRequestsEach; ++line) expected += unknownFoo;
  EXPECT_EQ(readFile(log), expected);
}

}  // namespace
}  // namespace tests
