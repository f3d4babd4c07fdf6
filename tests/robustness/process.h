#ifndef BEXIL_TESTS_ROBUSTNESS_PROCESS_H_
#define BEXIL_TESTS_ROBUSTNESS_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <vector>

// Starting bexil without waiting for it, for tests that run many at once,
// kill one at a chosen moment or read its output through a pipe. Safe to use
// from several threads at once.

namespace robustness {

// An anonymous file in memory that takes one stream of a child. Closed when
// the object dies.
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

// Starts the bexil built with the tests with `args`, HOME=`home`, TZ=UTC and
// the test's PATH, its standard output on `outFd` and its standard error on
// `errFd` (both may be the same descriptor) and standard input from
// /dev/null. Returns the child's pid, or -1 when it could not be started.
pid_t spawnBexil(const std::vector<std::string>& args, const std::string& home, int outFd,
                 int errFd);

// Waits for `pid` and returns its raw wait status (see waitpid).
int waitRaw(pid_t pid);

// The exit status in a raw wait status, or 128 + the signal number when the
// child was killed.
int exitStatus(int raw);

// What one finished run showed.
struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // as exitStatus()
};

// Runs bexil as spawnBexil does and waits for it.
Outcome runBexil(const std::vector<std::string>& args, const std::string& home);

// Runs bexil with standard output and standard error on one pipe, as in
// `bexil list 2>&1 | less`; `out` holds both streams in the order written.
Outcome runBexilThroughOnePipe(const std::vector<std::string>& args, const std::string& home);

}  // namespace robustness

#endif  // BEXIL_TESTS_ROBUSTNESS_PROCESS_H_
