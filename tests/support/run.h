#ifndef BEXIL_TESTS_SUPPORT_RUN_H_
#define BEXIL_TESTS_SUPPORT_RUN_H_

#include <string>
#include <vector>

// Helpers for tests that run the built bexil binary as a user would.

namespace testing_support {

// A fresh directory under the system's temporary directory, removed with
// everything in it (permission bits restored first) when the object dies.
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
  int status = -1;  // exit status, or 128 + signal number when killed
};

// How to run the program.
struct RunOptions {
  // Environment entries "NAME=VALUE". The child gets exactly these, plus
  // PATH and TZ=UTC unless given here; HOME is not added by itself.
  std::vector<std::string> env;
  std::string cwd;    // working directory; empty: the test's own
  std::string stdin;  // bytes fed to standard input (then closed)
  // Where the binary is; empty: the bexil built with the tests.
  std::string binary;
};

// Runs bexil with `args` (not including the program name) and waits for it.
RunResult runBexil(const std::vector<std::string>& args, const RunOptions& options);

// Runs bexil with HOME set to `home`, nothing else special.
RunResult runBexilIn(const std::string& home, const std::vector<std::string>& args);

// `text` with the date and time that start each fatal log line
// ("2026/12/20 01:44:14 ") replaced by "<time> ", so tests can compare the
// rest byte for byte.
std::string maskTimes(const std::string& text);

// Path of the bexil binary built with the tests.
std::string bexilBinary();

}  // namespace testing_support

#endif  // BEXIL_TESTS_SUPPORT_RUN_H_
