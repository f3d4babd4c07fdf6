#include "tests/support/run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// A run that takes longer than this is taken to hang (waiting on a lock or
// on input it will never get); it is killed so that the suite goes on.
constexpr auto kRunLimit = std::chrono::seconds(60);

// The three pipe pairs between the test and the child. Each end is closed
// when it is no longer needed, or at the latest when the object dies.
struct ChildPipes {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};

  ChildPipes() = default;
  ChildPipes(const ChildPipes&) = delete;
  ChildPipes& operator=(const ChildPipes&) = delete;
  ~ChildPipes() {
    for (int* pair : {in, out, err}) {
      closeEnd(pair[0]);
      closeEnd(pair[1]);
    }
  }
  bool open() {
    return pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0;
  }
  static void closeEnd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// Ignores SIGPIPE in the test process while it feeds the child's standard
// input, so that a child that exits without reading does not kill the test;
// the earlier disposition comes back when the object dies.
struct IgnoredSigpipe {
  struct sigaction previous {};
  IgnoredSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous);
  }
  IgnoredSigpipe(const IgnoredSigpipe&) = delete;
  IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;
  ~IgnoredSigpipe() { sigaction(SIGPIPE, &previous, nullptr); }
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

// In the child: wires the pipes to the standard streams and replaces the
// process with the program. Only async-signal-safe calls from here on.
[[noreturn]] void becomeChild(ChildPipes& pipes, const char* cwd, char* const* argv,
                              char* const* envp, const char* failure) {
  dup2(pipes.in[0], STDIN_FILENO);
  dup2(pipes.out[1], STDOUT_FILENO);
  dup2(pipes.err[1], STDERR_FILENO);
  signal(SIGPIPE, SIG_DFL);
  if (cwd[0] == '\0' || chdir(cwd) == 0) execve(argv[0], argv, envp);
  ssize_t ignored = write(STDERR_FILENO, failure, strlen(failure));
  (void)ignored;
  _exit(127);
}

// Feeds `input` to `inFd` and collects `outFd` and `errFd` until both reach
// their end, never blocking on one while the other fills up. Returns false
// when the time limit ran out first.
bool exchange(int& inFd, int& outFd, int& errFd, const std::string& input, RunResult& result) {
  IgnoredSigpipe sigpipe;
  size_t written = 0;
  if (input.empty()) ChildPipes::closeEnd(inFd);
  if (inFd >= 0) fcntl(inFd, F_SETFL, fcntl(inFd, F_GETFL) | O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  char buffer[65536];
  while (outFd >= 0 || errFd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (inFd >= 0 && fds[0].revents != 0) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
        ChildPipes::closeEnd(inFd);
      }
    }
    int* readers[2] = {&outFd, &errFd};
    std::string* sinks[2] = {&result.out, &result.err};
    for (size_t i = 0; i < 2; ++i) {
      if (*readers[i] < 0 || fds[i + 1].revents == 0) continue;
      const ssize_t n = read(*readers[i], buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        ChildPipes::closeEnd(*readers[i]);
      }
    }
  }
  return true;
}

int waitFor(pid_t pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// Makes a directory tree removable by its owner: a directory without write
// or search permission can neither be emptied nor walked.
void restorePermissions(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(path, ec))) return;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
    restorePermissions(entry.path());
  }
}

bool isDigits(const std::string& text, size_t at, size_t count) {
  if (at + count > text.size()) return false;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Length of the "YYYY/MM/DD hh:mm:ss " at `at` (the year may have more than
// four digits), or 0 when there is none.
size_t timePrefixLength(const std::string& text, size_t at) {
  size_t year = 0;
  while (isDigits(text, at + year, 1)) ++year;
  if (year < 4) return 0;
  const std::string shape = "/dd/dd dd:dd:dd ";
  size_t i = at + year;
  for (char want : shape) {
    if (i >= text.size()) return 0;
    const bool ok = want == 'd' ? isDigits(text, i, 1) : text[i] == want;
    if (!ok) return 0;
    ++i;
  }
  return i - at;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                        "/bexil-test-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  restorePermissions(path_);
  std::error_code ec;
  fs::remove_all(path_, ec);
}

RunResult runBexil(const std::vector<std::string>& args, const RunOptions& options) {
  RunResult result;
  std::vector<std::string> argvTexts;
  // BEXIL_TEST_WRAPPER runs the built bexil under another program, such as
  // a memory checker: its words go in front of the binary.
  const char* wrapper = std::getenv("BEXIL_TEST_WRAPPER");
  if (options.binary.empty() && wrapper != nullptr) {
    std::istringstream words(wrapper);
    for (std::string word; words >> word;) argvTexts.push_back(word);
  }
  argvTexts.push_back(options.binary.empty() ? bexilBinary() : options.binary);
  argvTexts.insert(argvTexts.end(), args.begin(), args.end());
  std::vector<std::string> envTexts = childEnvironment(options.env);
  std::vector<char*> argv = pointers(argvTexts);
  std::vector<char*> envp = pointers(envTexts);
  const std::string failure = "test runner: cannot start " + argvTexts[0] + " in '" +
                              options.cwd + "'\n";

  ChildPipes pipes;
  if (!pipes.open()) {
    result.err = std::string("test runner: pipe: ") + std::strerror(errno) + "\n";
    return result;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    result.err = std::string("test runner: fork: ") + std::strerror(errno) + "\n";
    return result;
  }
  if (pid == 0) becomeChild(pipes, options.cwd.c_str(), argv.data(), envp.data(), failure.c_str());

  ChildPipes::closeEnd(pipes.in[0]);
  ChildPipes::closeEnd(pipes.out[1]);
  ChildPipes::closeEnd(pipes.err[1]);
  if (!exchange(pipes.in[1], pipes.out[0], pipes.err[0], options.stdin, result)) {
    kill(pid, SIGKILL);
    result.err += "test runner: killed after the time limit\n";
  }
  result.status = waitFor(pid);
  return result;
}

RunResult runBexilIn(const std::string& home, const std::vector<std::string>& args) {
  RunOptions options;
  options.env = {"HOME=" + home};
  return runBexil(args, options);
}

std::string maskTimes(const std::string& text) {
  std::string result;
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = timePrefixLength(text, at);
    if (length > 0) {
      result += "<time> ";
      at += length;
    }
    const size_t end = text.find('\n', at);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    result.append(text, at, next - at);
    at = next;
  }
  return result;
}

std::string bexilBinary() { return BEXIL_BINARY; }

}  // namespace testing_support
