// What base's platform halves give on POSIX systems: one separator, no
// volumes, and errno values as the system's codes.

#include <gtest/gtest.h>

#include <cerrno>

#include "base/native_error_text.h"
#include "base/path.h"

namespace base {
namespace {

// The result depends on the text alone, with no look at the disk: in "a/../.." the first ".."
// cancels "a" and the second, with nothing left to cancel, stays, whereas after a root it is
// dropped.
TEST(CleanPathTest, IsLexical) {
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

// An empty part adds no separator, so {"", "a"} stays relative instead of becoming "/a".
TEST(JoinPathTest, SkipsEmptyPartsAndCleans) {
  EXPECT_EQ(joinPath({"/Users/me/", ".bexil"}), "/Users/me/.bexil");
  EXPECT_EQ(joinPath({"/", ".bexil", "todos.db"}), "/.bexil/todos.db");
  EXPECT_EQ(joinPath({"work", ".bexil", "todos.db"}), "work/.bexil/todos.db");
  EXPECT_EQ(joinPath({"", ""}), ".");
  EXPECT_EQ(joinPath({"", "a"}), "a");
}

// The expected text is lower case, unlike the C library's usual "Permission denied".
TEST(NativeErrorTextTest, CodesAreErrnoValues) {
  EXPECT_EQ(nativeErrorText(EACCES), "permission denied");
}

}  // namespace
}  // namespace base
