/*
 * Builds the command that runs the bexil under test, hands it to runProgram or spawnProgram, and
 * masks log times in text for comparison. Both ways of starting go through bexilCommand, so they
 * agree on wrapper and binary. The environment variables are read anew for each command, so a
 * change takes effect at the next start.
 */
#include "tests/support/run.h"

#include <cstdlib>
#include <sstream>

namespace tests {

namespace {

// The words that run the built bexil with `args`: under the wrapper, when
// one is set.
std::vector<std::string> bexilCommand(const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (const char* wrapper = std::getenv("BEXIL_TEST_WRAPPER"); wrapper != nullptr) {
    std::istringstream words(wrapper);
    // Words split at whitespace only, quotes included as they are; a blank value adds none, and
    // the binary runs directly.
    for (std::string word; words >> word;) argv.push_back(word);
  }
  argv.push_back(bexilBinary());
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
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
  // Each 'd' stands for one digit. In "12026/01/02 03:04:05 b" the year takes 5 characters and the
  // shape 16, which gives 21; without the final blank the result is 0.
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

RunResult runBexil(const std::vector<std::string>& args, const RunOptions& options) {
  return runProgram(bexilCommand(args), options);
}

RunResult runBexilIn(const std::string& home, const std::vector<std::string>& args) {
  RunOptions options;
  options.env = {"HOME=" + home};
  return runBexil(args, options);
}

pid_t spawnBexil(const std::vector<std::string>& args, const std::string& home, int outFd,
                 int errFd) {
  return spawnProgram(bexilCommand(args), {"HOME=" + home}, outFd, errFd);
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
    // Copying through the newline puts the next pass at a line start, so times later in a line
    // stay.
    const size_t end = text.find('\n', at);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    result.append(text, at, next - at);
    at = next;
  }
  return result;
}

std::string bexilBinary() {
  const char* program = std::getenv("BEXIL_TEST_PROGRAM");
  // An empty value counts as unset.
  return program != nullptr && *program != '\0' ? program : BEXIL_BINARY;
}

}  // namespace tests
