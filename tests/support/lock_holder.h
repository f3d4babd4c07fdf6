#ifndef BEXIL_TESTS_SUPPORT_LOCK_HOLDER_H_
#define BEXIL_TESTS_SUPPORT_LOCK_HOLDER_H_

#include <sys/types.h>

#include <string>

// A second process that holds the database file locked: forked, so POSIX
// only; in the Windows stage a Windows program under wine, which takes its
// locks as Windows programs do (tests/robustness/lock_holder_windows.cc).

namespace tests {

// Another process holding the database: a child with a connection of its
// own that runs `sql` (which opens a transaction and leaves it open, so the
// child keeps its locks), then waits until it is released or killed. The
// child is forked, or is the Windows lock holder when windowsHelper() names
// one.
class LockHolder {
 public:
  LockHolder(const std::string& dbPath, const std::string& sql);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Whether `sql` ran and the child holds its locks; when not, why.
  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Commits the transaction, lets the child end and waits for it.
  void release();
  // Kills the child with SIGKILL in the middle of its transaction.
  void crash();

 private:
  pid_t pid_ = -1;
  int commandFd_ = -1;  // a byte written here tells the child to commit
  std::string error_;
};

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_LOCK_HOLDER_H_
