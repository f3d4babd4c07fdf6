#ifndef BEXIL_TESTS_SUPPORT_CLI_CASE_H_
#define BEXIL_TESTS_SUPPORT_CLI_CASE_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// One row of an end-to-end table: a command line and everything it must
// show. Tables of these drive parameterized tests, one test per row.

namespace tests {

struct CliCase {
  std::string name;  // the test's name: letters, digits and underscores only
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status = 0;
};

// Names each parameterized test after its row.
std::string caseName(const testing::TestParamInfo<CliCase>& info);

// Shows a row in failure messages as its command line.
void PrintTo(const CliCase& row, std::ostream* os);

// False on Windows when an argument is not valid UTF-8: a Windows command
// line is UTF-16 and cannot carry such bytes. True elsewhere.
bool argumentsPassable(const std::vector<std::string>& args);

// Runs the row's command line in a fresh HOME and expects its standard
// output, standard error and exit status byte for byte. With
// `withoutDatabase` it also expects that the data directory was made but no
// `todos.db`: help and command-line errors never reach a handler. A row
// whose arguments can't be passed is skipped, saying so.
void expectRow(const CliCase& row, bool withoutDatabase);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_CLI_CASE_H_
