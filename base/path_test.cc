#include "base/path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/fake_file_system.h"

// The path syntax of one platform is in platform_posix_test.cc and
// platform_windows_test.cc.

namespace base {
namespace {

TEST(MakeDirectoriesTest, CreatesMissingParentsInOrder) {
  FakeFileSystem fs;
  // The calls recurse from "/home/me/.bexil" up to "/home", whose parent is the root and isn't
  // visited; the directories are then made on the way back down.
  ASSERT_TRUE(makeDirectories(fs, "/home/me/.bexil", 0755).ok());
  EXPECT_EQ(fs.made, (std::vector<std::string>{"/home", "/home/me", "/home/me/.bexil"}));
  // Each new entry is synced into its parent once it exists.
  EXPECT_EQ(fs.synced, (std::vector<std::string>{"/", "/home", "/home/me"}));
  fs.made.clear();
  fs.synced.clear();
  // The second run finds the directory at its first lookup, so it makes and syncs nothing.
  ASSERT_TRUE(makeDirectories(fs, "/home/me/.bexil", 0755).ok());
  EXPECT_TRUE(fs.made.empty());
  EXPECT_TRUE(fs.synced.empty());
}

TEST(MakeDirectoriesTest, ToleratesAConcurrentCreator) {
  FakeFileSystem fs;
  fs.racedBy.insert("/home");
  // mkdir of "/home" gives EEXIST, but lstat then finds a directory, which counts as success. That
  // path skips the sync of "/", so only "/home" is synced, for ".bexil".
  EXPECT_TRUE(makeDirectories(fs, "/home/.bexil", 0755).ok());
  EXPECT_EQ(fs.made, (std::vector<std::string>{"/home/.bexil"}));
  EXPECT_EQ(fs.synced, (std::vector<std::string>{"/home"}));
}

TEST(MakeDirectoriesTest, FailuresNameTheDirectoryThatFailed) {
  FakeFileSystem fs;
  fs.files.insert("/home/.bexil");
  EXPECT_EQ(makeDirectories(fs, "/home/.bexil", 0755).text(),
            "mkdir /home/.bexil: not a directory");
  fs.files = {"/f"};
  EXPECT_EQ(makeDirectories(fs, "/f/x/.bexil", 0755).text(), "mkdir /f: not a directory");
  fs.mkdirErrors["/ro"] = EACCES;
  EXPECT_EQ(makeDirectories(fs, "/ro/me/.bexil", 0755).text(), "mkdir /ro: permission denied");
  fs.mkdirErrors["/full"] = ENOSPC;
  EXPECT_EQ(makeDirectories(fs, "/full", 0755).text(), "mkdir /full: no space left on device");
  // A dangling symbolic link: missing when followed, so mkdir meets it.
  fs.mkdirErrors["/link"] = EEXIST;
  EXPECT_EQ(makeDirectories(fs, "/link", 0755).text(), "mkdir /link: file exists");
  // Reasons that the database's calls meet too, in the wording bexil fixes
  // rather than the C library's.
  const struct {
    int err;
    const char* reason;
  } reasons[] = {
    {ENFILE, "too many open files in system"},
    {EAGAIN, "resource temporarily unavailable"},
  // One number with ENOTSUP on Linux; elsewhere a reason of its own.
#if EOPNOTSUPP == ENOTSUP
    {EOPNOTSUPP, "operation not supported"},
#endif
  };
  for (const auto& r : reasons) {
    fs.mkdirErrors["/d"] = r.err;
    EXPECT_EQ(makeDirectories(fs, "/d", 0755).text(), std::string("mkdir /d: ") + r.reason);
  }
}

TEST(MakeDirectoriesTest, RelativePaths) {
  FakeFileSystem fs;
  fs.dirs.insert(".");
  ASSERT_TRUE(makeDirectories(fs, "work/.bexil", 0755).ok());
  EXPECT_EQ(fs.made, (std::vector<std::string>{"work", "work/.bexil"}));
  EXPECT_EQ(fs.synced, (std::vector<std::string>{".", "work"}));
}

}  // namespace
}  // namespace base
