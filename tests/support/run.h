#ifndef BEXIL_TESTS_SUPPORT_RUN_H_
#define BEXIL_TESTS_SUPPORT_RUN_H_

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/temp_dir.h"

// Running the built bexil binary, through runProgram and spawnProgram.
//
// BEXIL_TEST_WRAPPER, when set, runs the built bexil under another program,
// such as a memory checker: its words go in front of the binary, and the
// first of them is a path (PATH is not searched).

namespace tests {

// Runs the built bexil with `args` (not including the program name) and
// waits for it, as runProgram does.
RunResult runBexil(const std::vector<std::string>& args, const RunOptions& options);

// Runs bexil with HOME set to `home`, nothing else special.
RunResult runBexilIn(const std::string& home, const std::vector<std::string>& args);

// Starts bexil with `args` and HOME=`home`, as spawnProgram does.
pid_t spawnBexil(const std::vector<std::string>& args, const std::string& home, int outFd,
                 int errFd);

// `text` with the date and time that start each fatal log line
// ("2026/12/20 01:44:14 ") replaced by "<time> ", so tests can compare the
// rest byte for byte.
std::string maskTimes(const std::string& text);

// Path of the bexil binary built with the tests, or of the launcher that
// BEXIL_TEST_PROGRAM names when that is set (windows_target.h).
std::string bexilBinary();

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_RUN_H_
