#ifndef BEXIL_TESTS_SUPPORT_RUN_H_
#define BEXIL_TESTS_SUPPORT_RUN_H_

#include <sys/types.h>

#include <string>
#include <vector>

// Running the built bexil binary as a user's shell would: waiting for it and
// collecting what it printed, or starting it and leaving the waiting (or the
// killing) to the test. Safe to use from several threads at once.
//
// BEXIL_TEST_WRAPPER, when set, runs the built bexil under another program,
// such as a memory checker: its words go in front of the binary, and the
// first of them is a path (PATH is not searched).

namespace tests {

// A fresh directory under the system's temporary directory, removed with
// everything in it (permission bits restored first) when the object dies.
// A directory that can't be made is a test failure, reported here; path()
// is then empty.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What one run of the program showed.
struct RunResult {
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
  int status = -1;  // as exitStatus(); 127 when it could not be started
};

// How to run the program.
struct RunOptions {
  // Environment entries "NAME=VALUE". The child gets exactly these, plus
  // PATH and TZ=UTC unless given here (and SystemRoot on Windows); HOME is
  // not added by itself.
  std::vector<std::string> env;
  std::string cwd;    // working directory; empty: the test's own
  std::string input;  // bytes fed to standard input (then closed)
  // Where the binary is; empty: the bexil built with the tests (under the
  // wrapper, if one is set).
  std::string binary;
  // Standard error on the same pipe as standard output, as in
  // `bexil list 2>&1 | less`: `out` then holds both streams in the order
  // written and `err` only the runner's own complaints.
  bool mergeStreams = false;
};

// Runs the program with `args` (not including the program name) and waits
// for it. A run that outlasts the runner's time limit (a minute) is taken to
// hang: it is killed and the runner says so on `err`.
RunResult runBexil(const std::vector<std::string>& args, const RunOptions& options);

// Runs bexil with HOME set to `home`, nothing else special.
RunResult runBexilIn(const std::string& home, const std::vector<std::string>& args);

// An anonymous file in memory that takes one stream of a started child, so
// that it never blocks on a full pipe. Closed when the object dies.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  int fd() const { return fd_; }
  // Everything written to the file so far.
  std::string contents() const;

 private:
  int fd_ = -1;
};

// Starts bexil with `args` and HOME=`home` in the environment runBexil
// gives, its standard output on `outFd` and its standard error on `errFd`
// (both may be the same descriptor) and standard input from /dev/null, and
// returns without waiting. Returns the child's pid, or -1 when it could not
// be started.
pid_t spawnBexil(const std::vector<std::string>& args, const std::string& home, int outFd,
                 int errFd);

// Waits for `pid` and returns its raw wait status (see waitpid), or -1.
int waitRaw(pid_t pid);

// The exit status in a raw wait status, 128 + the signal number when the
// child was killed, or -1 for anything else.
int exitStatus(int raw);

// `text` with the date and time that start each fatal log line
// ("2026/12/20 01:44:14 ") replaced by "<time> ", so tests can compare the
// rest byte for byte.
std::string maskTimes(const std::string& text);

// Path of the bexil binary built with the tests.
std::string bexilBinary();

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_RUN_H_
