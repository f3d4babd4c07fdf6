#include "base/fatal.h"

#include <gtest/gtest.h>

#include "base/errno_text.h"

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
  EXPECT_EQ(systemErrorText(EDQUOT), "disc quota exceeded");
  EXPECT_EQ(systemErrorText(ESTALE), "stale NFS file handle");
  EXPECT_EQ(systemErrorText(EPIPE), "broken pipe");  // not in the fixed table
  // Outside the table only the first letter is lowered; the rest stays.
  EXPECT_EQ(systemErrorText(EINTR), "interrupted system call");
  EXPECT_EQ(systemErrorText(EREMOTEIO), "remote I/O error");
  EXPECT_EQ(systemErrorText(99999), "errno 99999");
}

}  // namespace
}  // namespace base
