// What base's platform halves give on Windows: both separators, drives and
// shares, and Windows' error codes as the system's codes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fake_file_system.h"
#include "base/native_error_text.h"
#include "base/path.h"

namespace base {
namespace {

// Both separators are read, "\\" is printed, and a volume name stays in front.
TEST(CleanPathTest, IsLexicalWithWindowsSeparatorsAndVolumes) {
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

// The parent of a directory at the top of a drive is the drive's root, never
// made itself; without a root, the drive's current directory.
TEST(MakeDirectoriesTest, StopsAtTheVolume) {
  FakeFileSystem fs;
  fs.dirs = {"C:\\", "D:"};
  ASSERT_TRUE(makeDirectories(fs, "C:\\Users\\me", 0755).ok());
  EXPECT_EQ(fs.made, (std::vector<std::string>{"C:\\Users", "C:\\Users\\me"}));
  EXPECT_EQ(fs.synced, (std::vector<std::string>{"C:\\", "C:\\Users"}));
  ASSERT_TRUE(makeDirectories(fs, "D:work", 0755).ok());
  EXPECT_EQ(fs.synced.back(), "D:");
}

TEST(NativeErrorTextTest, CodesAreWindowsCodes) {
  EXPECT_EQ(nativeErrorText(5), "access is denied");
}

}  // namespace
}  // namespace base
