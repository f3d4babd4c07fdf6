/*
 * Runs one table row through the program in a fresh home directory and compares what it printed
 * and how it exited.
 */
#include "tests/support/cli_case.h"

#include <string_view>

#include "base/unicode.h"
#include "tests/support/files.h"
#include "tests/support/run.h"

namespace tests {

std::string caseName(const testing::TestParamInfo<CliCase>& info) { return info.param.name; }

void PrintTo(const CliCase& row, std::ostream* os) {
  *os << "bexil";
  for (const std::string& arg : row.args) *os << ' ' << testing::PrintToString(arg);
}

bool argumentsPassable([[maybe_unused]] const std::vector<std::string>& args) {
#ifdef _WIN32
  for (std::string_view arg : args) {
    // Checks one code point per round, then drops its bytes; an empty argument takes no round and
    // passes.
    for (; !arg.empty(); arg.remove_prefix(base::decodeCodePoint(arg).size))
      if (!base::decodeCodePoint(arg).valid) return false;
  }
#endif
  return true;
}

void expectRow(const CliCase& row, bool withoutDatabase) {
  // The skip returns from here before the program is run.
  if (!argumentsPassable(row.args)) GTEST_SKIP() << "arguments that are not UTF-8";
  TempDir home;
  const RunResult result = runBexilIn(home.path(), row.args);
  // EXPECT rather than ASSERT, so one run shows every mismatch of the row.
  EXPECT_EQ(result.out, row.out);
  EXPECT_EQ(result.err, row.err);
  EXPECT_EQ(result.status, row.status);
  if (withoutDatabase) {
    EXPECT_TRUE(exists(home.path() + "/.bexil")) << "no data directory";
    EXPECT_FALSE(exists(home.path() + "/.bexil/todos.db")) << "todos.db was created";
  }
}

}  // namespace tests
