#ifndef BEXIL_TESTS_SUPPORT_PROGRAM_H_
#define BEXIL_TESTS_SUPPORT_PROGRAM_H_

#include <sys/types.h>

#include <cstddef>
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

// The most a test keeps of one stream of a child. A child that writes more
// is taken to write without end: it is stopped, and the test fails with a
// message that says so, instead of filling the memory or the disk.
inline constexpr size_t kOutputLimit = 8 * 1024 * 1024;

// Runs `argv` (its first word is the program's path: PATH is not searched)
// and waits for it. A run that outlasts the runner's time limit (a minute)
// is taken to hang: it is killed and the runner says so on `err`. A stream
// that passes kOutputLimit kills the child too: the stream keeps only its
// first 256 bytes, the runner says so on `err` and the test fails.
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options);

// Starts `argv` in the environment runProgram makes of `env`, its standard
// output on `outFd` and its standard error on `errFd` (both may be the same
// descriptor) and standard input from `inFd` (-1: /dev/null), and returns
// without waiting. Returns the child's pid, or -1 when it could not be
// started.
pid_t spawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   int outFd, int errFd, int inFd = -1);

// Waits for `pid` and returns its raw wait status (see waitpid), or -1.
int waitRaw(pid_t pid);

// The exit status in a raw wait status, 128 + the signal number when the
// child was killed, or -1 for anything else.
int exitStatus(int raw);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_PROGRAM_H_
