/*
 * Tests path cleaning, path joining and directory creation. The cleaning and joining cases come in
 * two sets, one for POSIX spelling and one for Windows. The directory tests run makeDirectories
 * against FakeFileSystem, which keeps its entries in memory, fails where a test tells it to, and
 * records what was made and synced, so that both the results and their order can be checked.
 */
#include "base/path.h"

#include <cerrno>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace base {
namespace {

#ifndef _WIN32
TEST(CleanPathTest, IsLexical) {
  // In "a/../.." the first ".." removes "a" and the second has nothing left to remove, so it
  // stays. In "/../a/../b" the leading ".." is dropped at the root instead.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "."},
      {".", "."},
      {"/", "/"},
      {"//", "/"},
      {"a//b", "a/b"},
      {"a/./b", "a/b"},
      {"a/b/", "a/b"},
      {"a/b/..", "a"},
      {"a/../..", ".."},
      {"../a", "../a"},
      {"/..", "/"},
      {"/../a/../b", "/b"},
      {"/Users/me/", "/Users/me"},
      {"a/b/../../c", "c"},
      {"./file:x?y", "file:x?y"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanPath(c.in), c.out) << c.in;
}

TEST(JoinPathTest, SkipsEmptyPartsAndCleans) {
  EXPECT_EQ(joinPath({"/Users/me/", ".bexil"}), "/Users/me/.bexil");
  EXPECT_EQ(joinPath({"/", ".bexil", "todos.db"}), "/.bexil/todos.db");
  EXPECT_EQ(joinPath({"work", ".bexil", "todos.db"}), "work/.bexil/todos.db");
  EXPECT_EQ(joinPath({"", ""}), ".");
  // An empty first part must add no separator, or the relative "a" would become "/a".
  EXPECT_EQ(joinPath({"", "a"}), "a");
}
#else
// Both separators are read, "\\" is printed, and a volume name stays in front.
TEST(CleanPathTest, IsLexicalWithWindowsSeparatorsAndVolumes) {
  // The volume is set aside before the elements are read. "C:" leaves nothing after it, hence
  // "C:.", while "C:/.." leaves a rooted "/..", hence the drive's root. In "\\server\share\..\x"
  // the ".." can't remove the share.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "."},
      {"/", "\\"},
      {"a//b\\\\c", "a\\b\\c"},
      {"a/./b/", "a\\b"},
      {"a\\b\\..", "a"},
      {"..\\a", "..\\a"},
      {"C:\\Users\\me\\", "C:\\Users\\me"},
      {"C:/Users/me/../..", "C:\\"},
      {"C:/..", "C:\\"},
      {"C:", "C:."},
      {"C:a/../..", "C:.."},
      {"\\\\server\\share\\..\\x", "\\\\server\\share\\x"},
      {"//server/share/", "\\\\server\\share\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanPath(c.in), c.out) << c.in;
}

TEST(JoinPathTest, JoinsWithTheWindowsSeparator) {
  EXPECT_EQ(joinPath({"C:\\Users\\me\\", ".bexil", "todos.db"}), "C:\\Users\\me\\.bexil\\todos.db");
  EXPECT_EQ(joinPath({"C:/Users/me", ".bexil"}), "C:\\Users\\me\\.bexil");
  EXPECT_EQ(joinPath({"C:\\", ".bexil"}), "C:\\.bexil");
  EXPECT_EQ(joinPath({"work", ".bexil"}), "work\\.bexil");
}
#endif

// A file system in memory whose mkdir can be told to fail, or to act as if
// another process won the race.
struct FakeFileSystem final : FileSystem {
  // The root exists from the start because creating "/home" syncs "/", and syncDirectory expects
  // its directory to exist.
  std::set<std::string> dirs{"/"};
  std::set<std::string> files;
  std::map<std::string, int> mkdirErrors;  // path -> errno
  std::set<std::string> racedBy;           // mkdir fails, but the dir appears
  std::vector<std::string> made;
  std::vector<std::string> synced;  // directories synced, in order

  Kind stat(const std::string& p) override {
    return dirs.count(p) ? Kind::kDirectory : files.count(p) ? Kind::kOther : Kind::kMissing;
  }
  // The fake has no links, so both lookups agree.
  Kind lstat(const std::string& p) override { return stat(p); }
  int mkdir(const std::string& p, unsigned mode) override {
    // Parents must be created with the same mode as the directory asked for.
    EXPECT_EQ(mode, 0755u);
    // The directory appears although the call fails, and it isn't added to `made`, since the other
    // process created it.
    if (racedBy.count(p)) {
      dirs.insert(p);
      return EEXIST;
    }
    if (auto it = mkdirErrors.find(p); it != mkdirErrors.end()) return it->second;
    dirs.insert(p);
    made.push_back(p);
    return 0;
  }
  void syncDirectory(const std::string& p) override {
    // Catches a sync of a parent that was never created.
    EXPECT_TRUE(dirs.count(p)) << p;
    synced.push_back(p);
  }
};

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
  // A file at the path itself is reported from the first lookup, before any mkdir.
  EXPECT_EQ(makeDirectories(fs, "/home/.bexil", 0755).text(),
            "mkdir /home/.bexil: not a directory");
  fs.files = {"/f"};
  // The recursion climbs to "/f" and its failure is passed back unchanged, so the text names "/f"
  // and not the path asked for.
  EXPECT_EQ(makeDirectories(fs, "/f/x/.bexil", 0755).text(), "mkdir /f: not a directory");
  fs.mkdirErrors["/ro"] = EACCES;
  EXPECT_EQ(makeDirectories(fs, "/ro/me/.bexil", 0755).text(), "mkdir /ro: permission denied");
  fs.mkdirErrors["/full"] = ENOSPC;
  EXPECT_EQ(makeDirectories(fs, "/full", 0755).text(), "mkdir /full: no space left on device");
  // A dangling symbolic link: missing when followed, so mkdir meets it.
  fs.mkdirErrors["/link"] = EEXIST;
  // lstat finds no directory here, so EEXIST is reported instead of being taken for a concurrent
  // creator.
  EXPECT_EQ(makeDirectories(fs, "/link", 0755).text(), "mkdir /link: file exists");
}

TEST(MakeDirectoriesTest, RelativePaths) {
  FakeFileSystem fs;
  // "work" has no separator, so its parent is ".", which is synced but never created.
  fs.dirs.insert(".");
  ASSERT_TRUE(makeDirectories(fs, "work/.bexil", 0755).ok());
  EXPECT_EQ(fs.made, (std::vector<std::string>{"work", "work/.bexil"}));
  EXPECT_EQ(fs.synced, (std::vector<std::string>{".", "work"}));
}

#ifdef _WIN32
// The parent of a directory at the top of a drive is the drive's root, never
// made itself; without a root, the drive's current directory.
TEST(MakeDirectoriesTest, StopsAtTheVolume) {
  FakeFileSystem fs;
  // For "C:\Users" the parent keeps the separator and is "C:\"; for "D:work" it is the bare volume
  // "D:". Both must exist here because they are synced.
  fs.dirs = {"C:\\", "D:"};
  ASSERT_TRUE(makeDirectories(fs, "C:\\Users\\me", 0755).ok());
  EXPECT_EQ(fs.made, (std::vector<std::string>{"C:\\Users", "C:\\Users\\me"}));
  EXPECT_EQ(fs.synced, (std::vector<std::string>{"C:\\", "C:\\Users"}));
  ASSERT_TRUE(makeDirectories(fs, "D:work", 0755).ok());
  EXPECT_EQ(fs.synced.back(), "D:");
}
#endif

}  // namespace
}  // namespace base
