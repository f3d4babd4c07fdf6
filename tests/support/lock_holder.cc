#include "tests/support/lock_holder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/connection.h"
#include "tests/support/program.h"
#include "tests/support/windows_target.h"

namespace tests {

namespace {

// Writes one byte to `fd`, ignoring a reader that has gone.
void sendByte(int fd, char byte) {
  ssize_t ignored = write(fd, &byte, 1);
  (void)ignored;
}

// In the forked child: takes the locks by running `sql`, reports on `readyFd`
// ("" for success, else the reason), waits for a byte on `commandFd` and
// commits. Never returns.
[[noreturn]] void holdLocks(const std::string& dbPath, const std::string& sql, int readyFd,
                            int commandFd) {
  std::string error;
  {
    Connection connection(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    error = connection.exec(sql);
    const std::string answer = error + "\n";  // only the newline: ready
    ssize_t ignored = write(readyFd, answer.data(), answer.size());
    (void)ignored;
    close(readyFd);
    char byte = 0;
    while (read(commandFd, &byte, 1) < 0 && errno == EINTR) {
    }
    if (error.empty()) error = connection.exec("COMMIT");
  }
  _exit(error.empty() ? 0 : 1);
}

}  // namespace

LockHolder::LockHolder(const std::string& dbPath, const std::string& sql) {
  int ready[2];
  int command[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return;
  }
  if (pipe2(command, O_CLOEXEC) != 0) {
    close(ready[0]);
    close(ready[1]);
    error_ = "pipe failed";
    return;
  }
  if (const std::string helper = windowsHelper(); !helper.empty()) {
    pid_ = spawnProgram({helper, dbPath, sql}, {}, ready[1], STDERR_FILENO, command[0]);
  } else {
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(command[1]);
      holdLocks(dbPath, sql, ready[1], command[0]);
    }
  }
  close(ready[1]);
  close(command[0]);
  commandFd_ = command[1];
  if (pid_ < 0) {
    error_ = "the lock holder could not be started";
    close(ready[0]);
    return;
  }
  // The answer ends with a newline: a program under wine may not close its
  // end of the pipe until it exits.
  std::string answer;
  char buffer[512];
  ssize_t n = 0;
  while (!answer.ends_with('\n') && (n = read(ready[0], buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  close(ready[0]);
  if (answer.empty()) {
    error_ = "the lock holder died";
  } else if (answer != "\n") {
    if (answer.ends_with('\n')) answer.pop_back();
    error_ = answer;
  }
}

LockHolder::~LockHolder() {
  if (pid_ > 0) crash();
  if (commandFd_ >= 0) close(commandFd_);
}

void LockHolder::release() {
  if (pid_ <= 0) return;
  sendByte(commandFd_, 'c');
  EXPECT_EQ(exitStatus(waitRaw(pid_)), 0) << "the lock holder could not commit";
  pid_ = -1;
}

void LockHolder::crash() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitRaw(pid_);
  pid_ = -1;
}

}  // namespace tests
