#ifndef BEXIL_TESTS_SUPPORT_PROGRAM_H_
#define BEXIL_TESTS_SUPPORT_PROGRAM_H_

#include <sys/types.h>

#include <string>
#include <vector>

// Running a program as a user's shell would: waiting for it and collecting
// what it printed, or starting it and leaving the waiting (or the killing)
// to the test. Safe to use from several threads at once.

namespace tests {

// What one run of a program showed.
struct RunResult {
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
  int status = -1;  // as exitStatus(); 127 when it could not be started
};

// How to run a program.
struct RunOptions {
  // Environment entries "NAME=VALUE". The child gets exactly these, plus
  // PATH and TZ=UTC unless given here; HOME is not added by itself.
  std::vector<std::string> env;
  std::string cwd;    // working directory; empty: the test's own
  std::string input;  // bytes fed to standard input (then closed)
  // Standard error on the same pipe as standard output, as in
  // `bexil list 2>&1 | less`: `out` then holds both streams in the order
  // written and `err` only the runner's own complaints.
  bool mergeStreams = false;
};

// Runs `argv` (its first word is the program's path: PATH is not searched)
// and waits for it. A run that outlasts the runner's time limit (a minute)
// is taken to hang: it is killed and the runner says so on `err`.
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options);

// Starts `argv` in the environment runProgram makes of `env`, its standard
// output on `outFd` and its standard error on `errFd` (both may be the same
// descriptor) and standard input from /dev/null, and returns without
// waiting. Returns the child's pid, or -1 when it could not be started.
pid_t spawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   int outFd, int errFd);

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

// Waits for `pid` and returns its raw wait status (see waitpid), or -1.
int waitRaw(pid_t pid);

// The exit status in a raw wait status, 128 + the signal number when the
// child was killed, or -1 for anything else.
int exitStatus(int raw);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_PROGRAM_H_
