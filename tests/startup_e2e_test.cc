// Start-up end to end: finding HOME, creating the data directory and where
// the database lands, and the fatal line when either fails.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/expected_texts.h"
#include "tests/support/files.h"
#include "tests/support/run.h"

namespace tests {
namespace {

// Sets the file-creation mask of the test process, which the child
// inherits, and puts the earlier one back when it dies.
struct ScopedUmask {
  // umask sets the new mask and returns the old one, so a single call both applies and saves.
  explicit ScopedUmask(mode_t mask) : previous(umask(mask)) {}
  ~ScopedUmask() { umask(previous); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;
  mode_t previous;
};

// `env` has to decide alone whether the child sees HOME: an empty list must leave it unset, which
// the fatal-line tests depend on.
RunResult runWith(std::vector<std::string> env, const std::vector<std::string>& args,
                  const std::string& cwd = "") {
  RunOptions options;
  options.env = std::move(env);
  options.cwd = cwd;
  return runBexil(args, options);
}

// Permission bits of a directory, or -1 when `path` is no directory.
int directoryMode(const std::string& path) {
  struct stat info {};
  // stat follows links, so a symlink to a directory reports the mode of its target.
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

std::string fatalLine(const std::string& text) { return "<time> " + text + "\n"; }

// Expects the run to have failed at start-up with exactly one fatal line.
void expectFatal(const RunResult& result, const std::string& text) {
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(maskTimes(result.err), fatalLine(text));
  EXPECT_EQ(result.status, 1);
}

// Expects `add` to succeed under HOME=`home` and leave its database at `db`.
void expectDatabaseAt(const std::string& home, const std::string& db, const std::string& cwd = "") {
  const RunResult added = runWith({"HOME=" + home}, {"add", "-t", "a", "-d", "b"}, cwd);
  EXPECT_EQ(added.out, "Todo added successfully!\n");
  EXPECT_EQ(added.err, "");
  EXPECT_EQ(added.status, 0);
  EXPECT_TRUE(exists(db)) << "no database at " << db;
  const RunResult listed = runWith({"HOME=" + home}, {"list"}, cwd);
  EXPECT_NE(listed.out.find("[1] a\n    b\n"), std::string::npos) << listed.out;
}

// Covers no arguments, help, valid commands and unknown names, since a start-up failure must win
// over whatever the command line would have done.
const std::vector<std::vector<std::string>> kAnyCommandLine = {
    {}, {"--help"}, {"list"}, {"add", "-t", "a", "-d", "b"}, {"nosuch"}, {"help", "nosuch"}};

TEST(Home, UnsetOrEmptyIsFatalForEveryCommandLine) {
  TempDir cwd;
  for (const std::vector<std::string>& env : std::vector<std::vector<std::string>>{{}, {"HOME="}}) {
    for (const std::vector<std::string>& args : kAnyCommandLine) {
      SCOPED_TRACE(testing::PrintToString(env) + " bexil " + testing::PrintToString(args));
      const RunResult result = runWith(env, args, cwd.path());
      expectFatal(result, "$HOME is not defined");
      // The masked comparison checks the time stamp's shape; the length
      // pins its year to four digits.
      EXPECT_EQ(result.err.size(), std::string("2026/12/20 01:44:14 $HOME is not defined\n").size())
          << result.err;
    }
  }
  // An empty HOME taken as a relative path would have put the directory here.
  EXPECT_FALSE(exists(cwd.path() + "/.bexil"));
}

// Seconds since the epoch of the "YYYY/MM/DD hh:mm:ss" that starts `line`,
// read as if it were UTC.
time_t lineTime(const std::string& line) {
  std::tm when{};
  if (sscanf(line.c_str(), "%d/%d/%d %d:%d:%d", &when.tm_year, &when.tm_mon, &when.tm_mday,
             &when.tm_hour, &when.tm_min, &when.tm_sec) != 6) {
    return -1;
  }
  // std::tm counts years from 1900 and months from 0, so 2026/12/20 becomes year 126, month 11,
  // day 20.
  when.tm_year -= 1900;
  when.tm_mon -= 1;
  // timegm ignores the test's own time zone, so the difference between two lines is purely the
  // difference between their printed clocks.
  return timegm(&when);
}

TEST(FatalLine, TimeIsLocalToTheZone) {
  const time_t before = time(nullptr);
  // Without HOME the command fails, and its fatal line supplies the time stamp to examine.
  const RunResult utc = runWith({"TZ=UTC"}, {"list"});
  const RunResult tokyo = runWith({"TZ=Asia/Tokyo"}, {"list"});
  const time_t after = time(nullptr);
  const time_t utcTime = lineTime(utc.err);
  ASSERT_NE(utcTime, -1) << utc.err;
  // The stamp holds whole seconds, so one second of slack is allowed at both ends.
  EXPECT_GE(utcTime, before - 1);
  EXPECT_LE(utcTime, after + 1);
  // Tokyo is nine hours ahead of UTC all year, or 32400 seconds. The tolerance of a minute covers
  // the time that passes between the two runs.
  EXPECT_NEAR(static_cast<double>(lineTime(tokyo.err) - utcTime), 9 * 3600.0, 60.0)
      << utc.err << tokyo.err;
}

TEST(DataDirectory, MissingHomeIsCreatedWithParents) {
  TempDir base;
  const std::string home = base.path() + "/new/home";
  {
    ScopedUmask mask(022);
    const RunResult result = runWith({"HOME=" + home}, {"--help"});
    EXPECT_EQ(result.out, expected::kRootHelp);
    EXPECT_EQ(result.status, 0);
  }
  // Mask 022 removes write permission for group and others, leaving 0755 on the created parents as
  // well as on the data directory itself.
  for (const std::string& dir : {base.path() + "/new", home, home + "/.bexil"}) {
    EXPECT_EQ(directoryMode(dir), 0755) << dir;
  }
  // Help prepares the data directory but does not open the database.
  EXPECT_FALSE(exists(home + "/.bexil/todos.db"));
}

TEST(DataDirectory, CreationHonoursTheUmask) {
  TempDir base;
  const std::string home = base.path() + "/home";
  {
    // Mask 077 removes every permission of group and others, so both new directories must end up
    // as 0700.
    ScopedUmask mask(077);
    EXPECT_EQ(runWith({"HOME=" + home}, {"help"}).status, 0);
  }
  EXPECT_EQ(directoryMode(home), 0700);
  EXPECT_EQ(directoryMode(home + "/.bexil"), 0700);
}

TEST(DataDirectory, ExistingOneIsUsedUnchanged) {
  TempDir home;
  ASSERT_EQ(mkdir((home.path() + "/.bexil").c_str(), 0700), 0);
  // chmod is not subject to the umask, unlike mkdir. 0711 differs from the modes the creation
  // tests expect, so a directory made anew or reset would show.
  ASSERT_EQ(chmod((home.path() + "/.bexil").c_str(), 0711), 0);
  expectDatabaseAt(home.path(), home.path() + "/.bexil/todos.db");
  EXPECT_EQ(directoryMode(home.path() + "/.bexil"), 0711);
}

TEST(DataDirectory, RegularFileInItsPlaceIsFatal) {
  TempDir home;
  writeFile(home.path() + "/.bexil", "keep me");
  for (const std::vector<std::string>& args : kAnyCommandLine) {
    SCOPED_TRACE("bexil " + testing::PrintToString(args));
    expectFatal(runBexilIn(home.path(), args), "mkdir " + home.path() + "/.bexil: not a directory");
  }
  // Even the failed `add` must leave the file's content as it was.
  EXPECT_EQ(readFile(home.path() + "/.bexil"), "keep me");
}

TEST(DataDirectory, SymlinkToDirectoryIsUsed) {
  TempDir base;
  const std::string home = base.path() + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((base.path() + "/real").c_str(), 0755), 0);
  // A relative link target is resolved from the directory that holds the link, so this one leads
  // from home/.bexil to base/real.
  ASSERT_EQ(symlink("../real", (home + "/.bexil").c_str()), 0);
  expectDatabaseAt(home, base.path() + "/real/todos.db");
}

TEST(DataDirectory, DanglingSymlinkIsFatal) {
  TempDir home;
  ASSERT_EQ(symlink("nowhere", (home.path() + "/.bexil").c_str()), 0);
  // mkdir sees the link itself and reports that the name is taken, although nothing stands behind
  // it.
  expectFatal(runBexilIn(home.path(), {"list"}), "mkdir " + home.path() + "/.bexil: file exists");
  EXPECT_FALSE(exists(home.path() + "/nowhere"));
}

TEST(DataDirectory, FailureNamesTheParentThatCouldNotBeMade) {
  TempDir base;
  writeFile(base.path() + "/file", "");
  // The first path element that is not a directory is `file`, so the message names it and not the
  // deeper home/.bexil.
  expectFatal(runBexilIn(base.path() + "/file/home", {"list"}),
              "mkdir " + base.path() + "/file: not a directory");
}

TEST(DataDirectory, UnwritableParentIsFatal) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "running as root: permission bits do not stop directory creation";
  }
  TempDir base;
  const std::string readOnly = base.path() + "/ro";
  // Mode 0555 allows entering and listing but not creating entries, so the first missing parent,
  // `sub`, is where creation stops.
  ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
  expectFatal(runBexilIn(readOnly + "/sub/home", {"list"}),
              "mkdir " + readOnly + "/sub: permission denied");
}

// HOME spellings that name the same directory: the data directory's path is
// cleaned lexically, so messages never show doubled slashes or dot elements.
TEST(DataDirectory, HomePathIsCleanedLexically) {
  TempDir base;
  const std::string home = base.path() + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  // `missing` does not exist, so the spelling with ".." works only if the text is shortened before
  // the system resolves it. Leading ".." elements vanish because the root is its own parent.
  const std::vector<std::string> spellings = {
      home + "/", home + "//", "/" + home, home + "/./", home + "/missing/..", "/../.." + home,
  };
  // A regular file in the way makes each run fail and print the path it arrived at, which exposes
  // the cleaned spelling.
  writeFile(home + "/.bexil", "");
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE("HOME=" + spelling);
    expectFatal(runWith({"HOME=" + spelling}, {"list"}),
                "mkdir " + home + "/.bexil: not a directory");
  }
  ASSERT_EQ(unlink((home + "/.bexil").c_str()), 0);
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE("HOME=" + spelling);
    EXPECT_EQ(runWith({"HOME=" + spelling}, {"list"}).status, 0);
    // Removing the database after each run forces the next spelling to create it again in the same
    // place.
    EXPECT_EQ(unlink((home + "/.bexil/todos.db").c_str()), 0) << "no database in " << home;
  }
  EXPECT_FALSE(exists(home + "/missing"));
}

TEST(DataDirectory, RelativeHomeIsResolvedAgainstTheWorkingDirectory) {
  // Each in an empty folder, so that every folder of HOME is made: one
  // letter long, or after a dot element.
  for (const auto& [home, made] :
       std::vector<std::pair<std::string, std::string>>{{"h", "h"}, {"x/./y", "x/y"}}) {
    SCOPED_TRACE("HOME=" + home);
    TempDir empty;
    expectDatabaseAt(home, empty.path() + "/" + made + "/.bexil/todos.db", empty.path());
  }
  TempDir cwd;
  expectDatabaseAt("rel/home", cwd.path() + "/rel/home/.bexil/todos.db", cwd.path());
  writeFile(cwd.path() + "/.bexil", "");
  expectFatal(runWith({"HOME=."}, {"list"}, cwd.path()), "mkdir .bexil: not a directory");
  writeFile(cwd.path() + "/rel/.bexil", "");
  expectFatal(runWith({"HOME=./rel/../rel/"}, {"list"}, cwd.path()),
              "mkdir rel/.bexil: not a directory");
}

// A path beginning with "file:" is still a path, never read as a URI with
// connection options.
TEST(DataDirectory, HomeThatLooksLikeAUriIsALiteralPath) {
  TempDir cwd;
  expectDatabaseAt("file:home?mode=ro", cwd.path() + "/file:home?mode=ro/.bexil/todos.db",
                   cwd.path());
  // Read as a URI, the name would mean a file `home` with the option mode=ro, so nothing of that
  // name may appear.
  EXPECT_FALSE(exists(cwd.path() + "/home"));
}

}  // namespace
}  // namespace tests
