// The tracer's log as the fault enumerations read it: a misread log would
// make them disturb the wrong call, or none, and still pass.

#include "tests/support/strace_log.h"

#include <gtest/gtest.h>

#include <string>

namespace tests {
namespace {

constexpr char kLog[] =
    "17421 fcntl(3</h/.bexil/todos.db>, F_SETLK, {l_type=F_RDLCK, l_whence=SEEK_SET, "
    "l_start=1073741824, l_len=1}) = 0\n"
    "17421 pwrite64(4</h/.bexil/todos.db-journal>, \"\\331\\325\\5\\371\"..., 512, 0) = 512\n"
    "17422 --- SIGCHLD {si_signo=SIGCHLD, si_code=CLD_EXITED} ---\n"
    "17421 pwrite64(4</h/.bexil/todos.db-journal>, \"\\0\\0\\1\", 12, 512) = 12\n"
    "17421 unlink(\"/h/.bexil/todos.db-journal\") = -1 EIO (Input/output error) (INJECTED)\n"
    "17421 fcntl(3</h/.bexil/todos.db>, F_SETLK, {l_type=F_UNLCK, l_whence=SEEK_SET, "
    "l_start=0, l_len=0} <unfinished ...>) = ?\n"
    "17421 +++ killed by SIGKILL +++\n";

TEST(StraceLog, ReadsCallsInOrderWithTheirOccurrences) {
  const TraceLog log = parseTraceLog(kLog, "/h");
  ASSERT_EQ(log.calls.size(), 5u);
  EXPECT_TRUE(log.killed);
  EXPECT_EQ(log.calls[0].name, "fcntl");
  EXPECT_EQ(log.calls[3].name, "unlink");
  EXPECT_EQ(log.calls[2].occurrence, 2);  // the second pwrite64
  EXPECT_EQ(log.calls[4].occurrence, 2);  // the second fcntl
  EXPECT_EQ(log.calls[3].text,
            "unlink(\"~/.bexil/todos.db-journal\") = -1 EIO (Input/output error) (INJECTED)");

  EXPECT_TRUE(isInjected(log.calls[3]));
  EXPECT_FALSE(isInjected(log.calls[0]));
  EXPECT_TRUE(isOnPath(log.calls[3], "~/.bexil/todos.db-journal"));
  EXPECT_TRUE(isOnPath(log.calls[1], "~/.bexil/todos.db-journal"));
  EXPECT_FALSE(isOnPath(log.calls[0], "~/.bexil/todos.db-journal"));

  const std::optional<LockRequest> lock = lockRequest(log.calls[0]);
  ASSERT_TRUE(lock.has_value());
  EXPECT_EQ(lock->type, "F_RDLCK");
  EXPECT_EQ(lock->start, 1073741824);
  EXPECT_EQ(lockRequest(log.calls[4])->type, "F_UNLCK");
  EXPECT_FALSE(lockRequest(log.calls[1]).has_value());

  EXPECT_FALSE(parseTraceLog("1 +++ exited with 0 +++\n", "/h").killed);
}

TEST(StraceLog, SignaturesKeepPathsAndDropWhatDiffersBetweenRuns) {
  // Data, descriptor numbers and results differ between runs of the same call.
  EXPECT_EQ(callSignature("pwrite64(4<~/.bexil/todos.db-journal>, \"\\1\\2\"..., 512, 0) = 512"),
            callSignature("pwrite64(5<~/.bexil/todos.db-journal>, \"\\7\", 512, 0) = -1 EIO"));
  // Paths and offsets do not.
  EXPECT_NE(callSignature("pwrite64(4<~/.bexil/todos.db>, \"\", 512, 0) = 512"),
            callSignature("pwrite64(4<~/.bexil/todos.db-journal>, \"\", 512, 0) = 512"));
  EXPECT_NE(callSignature("pwrite64(4<~/.bexil/todos.db>, \"\", 512, 0) = 512"),
            callSignature("pwrite64(4<~/.bexil/todos.db>, \"\", 512, 4096) = 512"));
  EXPECT_NE(callSignature("unlink(\"~/.bexil/todos.db-journal\") = 0"),
            callSignature("unlink(\"~/.bexil/todos.db-wal\") = 0"));
  // A call cut short by a kill shows a beginning of the whole call.
  const std::string whole =
      callSignature("fcntl(3<~/.bexil/todos.db>, F_SETLK, {l_type=F_UNLCK, l_start=0}) = 0");
  EXPECT_TRUE(whole.starts_with(
      callSignature("fcntl(3<~/.bexil/todos.db>, F_SETLK <unfinished ...>) = ?")));
}

}  // namespace
}  // namespace tests
