#include "tests/support/cli_case.h"

#include <sys/stat.h>

#include "tests/support/run.h"

namespace tests {

namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string caseName(const testing::TestParamInfo<CliCase>& info) { return info.param.name; }

void PrintTo(const CliCase& row, std::ostream* os) {
  *os << "bexil";
  for (const std::string& arg : row.args) *os << ' ' << testing::PrintToString(arg);
}

void expectRow(const CliCase& row, bool withoutDatabase) {
  TempDir home;
  const RunResult result = runBexilIn(home.path(), row.args);
  EXPECT_EQ(result.out, row.out);
  EXPECT_EQ(result.err, row.err);
  EXPECT_EQ(result.status, row.status);
  if (withoutDatabase) {
    EXPECT_TRUE(exists(home.path() + "/.bexil")) << "no data directory";
    EXPECT_FALSE(exists(home.path() + "/.bexil/todos.db")) << "todos.db was created";
  }
}

}  // namespace tests
