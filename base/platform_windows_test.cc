// What base's platform halves give on Windows: both separators, drives and
// shares, Windows' error codes as the system's codes, and the extended form
// of long paths.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fake_file_system.h"
#include "base/long_path.h"
#include "base/native_error_text.h"
#include "base/path.h"
#include "base/wide_text.h"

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

// Below 248 UTF-16 units of full path a name goes as it is; from there on as
// the extended form of the path the system would have worked out, which is
// the only clean-up it then gets.
TEST(LongPathNameTest, LongPathsTakeTheExtendedForm) {
  const std::string a244(244, 'a');
  const std::string a300(300, 'a');
  // 200 characters of three bytes each: long in UTF-8, short in UTF-16.
  std::string wide200;
  for (int i = 0; i < 200; ++i) wide200 += "\xe6\x97\xa5";
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"C:\\Users\\me\\.bexil", "C:\\Users\\me\\.bexil"},
      {"C:/Users/me/../me/.bexil", "C:/Users/me/../me/.bexil"},
      {"C:\\" + wide200, "C:\\" + wide200},
      {"C:\\" + a244, "C:\\" + a244},
      {"C:\\" + a244 + "b", "\\\\?\\C:\\" + a244 + "b"},
      {"C:/x/../" + a300 + "/./.bexil/", "\\\\?\\C:\\" + a300 + "\\.bexil\\"},
      {"\\\\server\\share\\" + a300, "\\\\?\\UNC\\server\\share\\" + a300},
      {"\\\\?\\C:\\" + a300 + "\\..", "\\\\?\\C:\\" + a300 + "\\.."},
  };
  for (const auto& c : cases) EXPECT_EQ(longPathName(c.in), c.out) << c.in;

  std::wstring cwd(GetCurrentDirectoryW(0, nullptr), L'\0');
  cwd.resize(GetCurrentDirectoryW(static_cast<DWORD>(cwd.size()), cwd.data()));
  ASSERT_FALSE(cwd.empty());
  std::string expected = "\\\\?\\" + narrow(cwd);
  if (!expected.ends_with('\\')) expected += '\\';
  EXPECT_EQ(longPathName(a300 + "\\todos.db"), expected + a300 + "\\todos.db");
}

TEST(NativeErrorTextTest, CodesAreWindowsCodes) {
  EXPECT_EQ(nativeErrorText(5), "access is denied");
}

}  // namespace
}  // namespace base
