/*
 * Runs the bexil binary as a child process, with both output streams sent to descriptors the
 * caller supplies, and turns the way it ended into an Outcome. Both run functions start the child
 * with spawnBexil and pass waitRaw's result to exitStatus. runBexil reads its two memory files
 * after the wait, while runBexilThroughOnePipe has to drain its pipe before it waits.
 */
#include "tests/robustness/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/run.h"

namespace robustness {

Capture::Capture() : fd_(memfd_create("bexil-capture", MFD_CLOEXEC)) {}

Capture::~Capture() {
  if (fd_ >= 0) close(fd_);
}

std::string Capture::contents() const {
  std::string text;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    // The child's descriptor shares this file's offset, so reading at an explicit position leaves
    // alone the place where a running child writes next.
    const ssize_t n = pread(fd_, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

pid_t spawnBexil(const std::vector<std::string>& args, const std::string& home, int outFd,
                 int errFd) {
  std::vector<std::string> texts = {testing_support::bexilBinary()};
  texts.insert(texts.end(), args.begin(), args.end());
  const char* path = std::getenv("PATH");
  std::vector<std::string> env = {
      "HOME=" + home, "TZ=UTC", std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")};
  std::vector<char*> argv;
  // These pointers refer into `texts`, which must not change or go away before posix_spawn
  // returns; the same holds for `env` below.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The copies made by dup2 lack the close-on-exec flag, so they survive into bexil while the
  // caller's originals are closed there.
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  // The child starts with the default dispositions, whatever the test set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitRaw(pid_t pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return raw;
}

int exitStatus(int raw) {
  // A negative value is waitRaw's failure and falls through to -1. A child killed by SIGKILL,
  // signal 9, gives 128 + 9 = 137.
  if (raw >= 0 && WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (raw >= 0 && WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

Outcome runBexil(const std::vector<std::string>& args, const std::string& home) {
  Capture out;
  Capture err;
  Outcome outcome;
  const pid_t pid = spawnBexil(args, home, out.fd(), err.fd());
  if (pid < 0) {
    outcome.err = "cannot start bexil\n";
    return outcome;
  }
  outcome.status = exitStatus(waitRaw(pid));
  outcome.out = out.contents();
  outcome.err = err.contents();
  return outcome;
}

Outcome runBexilThroughOnePipe(const std::vector<std::string>& args, const std::string& home) {
  Outcome outcome;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    outcome.err = "pipe failed\n";
    return outcome;
  }
  const pid_t pid = spawnBexil(args, home, ends[1], ends[1]);
  // The read below sees end of file only once every write end is closed, including this one, even
  // when no child was started.
  close(ends[1]);
  char buffer[65536];
  for (;;) {
    // Reading comes before waiting because a child that fills the pipe blocks until someone
    // empties it.
    const ssize_t n = read(ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.out.append(buffer, static_cast<size_t>(n));
  }
  close(ends[0]);
  if (pid < 0) {
    outcome.err = "cannot start bexil\n";
    return outcome;
  }
  outcome.status = exitStatus(waitRaw(pid));
  return outcome;
}

}  // namespace robustness
