#include "tests/support/program.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tests {

namespace {

// A run that takes longer than this is taken to hang (waiting on a lock or
// on input it will never get); it is killed so that the suite goes on.
constexpr auto kRunLimit = std::chrono::seconds(60);

void closeEnd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// One pipe between the test and a child. Each end is closed when it is no
// longer needed, or at the latest when the object dies.
struct Pipe {
  int read = -1;
  int write = -1;

  Pipe() = default;
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    closeEnd(read);
    closeEnd(write);
  }
  bool open() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
};

// Blocks SIGPIPE in the calling thread while it feeds a child's standard
// input, so that a child that exits without reading makes the write fail
// instead of killing the test. The signal such a write raised is taken back
// before the thread's mask is restored. Only this thread's mask changes, so
// runners in other threads are not disturbed.
class BlockedSigpipe {
 public:
  BlockedSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~BlockedSigpipe() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  BlockedSigpipe(const BlockedSigpipe&) = delete;
  BlockedSigpipe& operator=(const BlockedSigpipe&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t previous_{};
};

bool hasName(const std::vector<std::string>& env, const std::string& name) {
  for (const std::string& entry : env) {
    if (entry.compare(0, name.size() + 1, name + "=") == 0) return true;
  }
  return false;
}

std::vector<std::string> childEnvironment(const std::vector<std::string>& given) {
  std::vector<std::string> env = given;
  if (!hasName(env, "PATH")) {
    const char* path = std::getenv("PATH");
    env.push_back(std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"));
  }
  if (!hasName(env, "TZ")) env.push_back("TZ=UTC");
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Starts `words` (the first of them a path) with the environment that
// childEnvironment makes of `givenEnv`, in `cwd` (empty: the test's own),
// with its standard streams on the given descriptors (`inFd` -1: /dev/null)
// and, whatever the test set for itself, the default signal dispositions
// and no signal blocked. Returns the child's pid, or -1 with the reason in
// `error`.
pid_t startChild(std::vector<std::string> words, const std::vector<std::string>& givenEnv,
                 const std::string& cwd, int inFd, int outFd, int errFd, int* error) {
  std::vector<std::string> env = childEnvironment(givenEnv);
  std::vector<char*> argv = pointers(words);
  std::vector<char*> envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (inFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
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
  *error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  if (*error != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// How an exchange with a child ended.
enum class Exchanged { kAll, kTimeLimit, kOutputLimit };

// Feeds `input` to `inFd` and collects `outFd` and `errFd` (-1: none) until
// both reach their end, never blocking on one while the other fills up.
// Stops early when the time limit runs out or a stream passes kOutputLimit.
Exchanged exchange(int& inFd, int& outFd, int& errFd, const std::string& input, RunResult& result) {
  BlockedSigpipe sigpipe;
  size_t written = 0;
  if (input.empty()) closeEnd(inFd);
  if (inFd >= 0) fcntl(inFd, F_SETFL, fcntl(inFd, F_GETFL) | O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  char buffer[65536];
  while (outFd >= 0 || errFd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Exchanged::kTimeLimit;
    pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return Exchanged::kTimeLimit;
    }
    if (inFd >= 0 && fds[0].revents != 0) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) closeEnd(inFd);
    }
    int* readers[2] = {&outFd, &errFd};
    std::string* sinks[2] = {&result.out, &result.err};
    for (size_t i = 0; i < 2; ++i) {
      if (*readers[i] < 0 || fds[i + 1].revents == 0) continue;
      const ssize_t n = read(*readers[i], buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
        if (sinks[i]->size() > kOutputLimit) return Exchanged::kOutputLimit;
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        closeEnd(*readers[i]);
      }
    }
  }
  return Exchanged::kAll;
}

// Cuts a stream that passed the limit to its first 256 bytes, which are
// enough to see what it repeats and few enough to print.
void cutOverflow(std::string& stream, const char* name, RunResult& result) {
  if (stream.size() <= kOutputLimit) return;
  stream.resize(256);
  result.err += std::string("test runner: killed: more than ") + std::to_string(kOutputLimit) +
                " bytes on standard " + name + "\n";
  ADD_FAILURE() << "the child wrote more than " << kOutputLimit << " bytes on standard " << name
                << "; it was killed. The first bytes: " << testing::PrintToString(stream);
}

}  // namespace

RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options) {
  RunResult result;
  Pipe in;
  Pipe out;
  Pipe err;
  if (!in.open() || !out.open() || (!options.mergeStreams && !err.open())) {
    result.err = std::string("test runner: pipe: ") + std::strerror(errno) + "\n";
    return result;
  }
  int error = 0;
  const pid_t pid = startChild(argv, options.env, options.cwd, in.read, out.write,
                               options.mergeStreams ? out.write : err.write, &error);
  closeEnd(in.read);
  closeEnd(out.write);
  closeEnd(err.write);
  if (pid < 0) {
    result.status = 127;
    result.err = "test runner: cannot start " + argv.front() + " in '" + options.cwd +
                 "': " + std::strerror(error) + "\n";
    return result;
  }
  const Exchanged ended = exchange(in.write, out.read, err.read, options.input, result);
  if (ended != Exchanged::kAll) kill(pid, SIGKILL);
  if (ended == Exchanged::kTimeLimit) result.err += "test runner: killed after the time limit\n";
  cutOverflow(result.out, "output", result);
  cutOverflow(result.err, "error", result);
  result.status = exitStatus(waitRaw(pid));
  return result;
}

pid_t spawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   int outFd, int errFd, int inFd) {
  int error = 0;
  return startChild(argv, env, "", inFd, outFd, errFd, &error);
}

int waitRaw(pid_t pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return raw;
}

int exitStatus(int raw) {
  if (raw >= 0 && WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (raw >= 0 && WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace tests
