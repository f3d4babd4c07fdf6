#include "base/fatal.h"

#include <gtest/gtest.h>

#include "base/errno_text.h"
#include "base/native_error_text.h"

namespace base {
namespace {

TEST(FatalLineTest, StampsLocalTimeAndEndsWithOneNewline) {
  std::tm when{};
  when.tm_year = 2025 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 31;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 9;
  EXPECT_EQ(fatalLine("$HOME is not defined", when), "2025/01/31 14:05:09 $HOME is not defined\n");
  EXPECT_EQ(fatalLine("two\nlines\n", when), "2025/01/31 14:05:09 two\nlines\n");
  EXPECT_EQ(fatalLine("", when), "2025/01/31 14:05:09 \n");
  when.tm_year = 999 - 1900;
  EXPECT_EQ(fatalLine("x", when), "0999/01/31 14:05:09 x\n");
}

TEST(SystemErrorTextTest, LowerCaseDescriptions) {
  EXPECT_EQ(systemErrorText(EACCES), "permission denied");
// Numbers that Windows' C runtime lacks.
#ifdef EDQUOT
  EXPECT_EQ(systemErrorText(EDQUOT), "disc quota exceeded");
#endif
#ifdef ESTALE
  EXPECT_EQ(systemErrorText(ESTALE), "stale NFS file handle");
#endif
  EXPECT_EQ(systemErrorText(EPIPE), "broken pipe");  // not in the fixed table
  // Outside the table only the first letter is lowered; the rest stays.
  EXPECT_EQ(systemErrorText(EINTR), "interrupted system call");
#ifdef EREMOTEIO
  EXPECT_EQ(systemErrorText(EREMOTEIO), "remote I/O error");
#endif
  EXPECT_EQ(systemErrorText(99999), "errno 99999");
}

// Windows' codes read as Windows' own messages, never as errno numbers
// (5 is EIO's number on Linux, but "access is denied" there), on every
// platform. nativeErrorText is in the platform tests.
TEST(NativeErrorTextTest, WindowsCodesHaveTheirOwnTexts) {
  EXPECT_EQ(windowsErrorText(5), "access is denied");
  EXPECT_EQ(windowsErrorText(112), "there is not enough space on the disk");
  EXPECT_EQ(windowsErrorText(99999), "windows error 99999");
}

}  // namespace
}  // namespace base
