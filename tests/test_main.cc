// The main of every GoogleTest binary of the project. It runs the cases as
// GoogleTest's own main would; in CI (CI=true) it also fails the run when a
// case skipped itself, unless that case is on the short list below, so that
// nothing meant to run in CI goes quietly unrun.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/in_ci.h"

namespace {

// Where an allowed case may skip.
enum class SkipsWhere {
  kAsRoot,     // in a run of root's
  kOnWindows,  // in the Windows build
};

// Cases that may skip in CI, and why that loses nothing.
struct AllowedSkip {
  std::string_view name;  // Suite.Case
  SkipsWhere where;
};

constexpr AllowedSkip kAllowedSkips[] = {
    // Permission bits refuse root nothing, so as root these cases cannot
    // test them; tests/unprivileged.sh runs them again as the user nobody
    // (the ctest tests *_unprivileged), where they must pass.
    {"DataDirectory.UnwritableParentIsFatal", SkipsWhere::kAsRoot},
    {"StoreTest.ReadOnlyFileReadsButRefusesWrites", SkipsWhere::kAsRoot},
    // Windows hands a program its arguments as UTF-16, so bytes that are not
    // UTF-8 cannot be given there; the Linux builds run the case.
    {"Cli/RunSequenceError.PrintsUsageAndRepeatsError/IdInvalidUtf8IsEscaped",
     SkipsWhere::kOnWindows},
};

bool holds(SkipsWhere where) {
#ifdef _WIN32
  return where == SkipsWhere::kOnWindows;
#else
  return where == SkipsWhere::kAsRoot && geteuid() == 0;
#endif
}

bool allowed(const std::string& name) {
  for (const AllowedSkip& skip : kAllowedSkips) {
    if (skip.name == name && holds(skip.where)) return true;
  }
  return false;
}

// Names each skipped case that is not allowed to skip; how many there were.
int reportUnallowedSkips(const testing::UnitTest& unit) {
  int count = 0;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& info = *suite.GetTestInfo(j);
      const std::string name = std::string(suite.name()) + "." + info.name();
      if (!info.should_run() || !info.result()->Skipped() || allowed(name)) continue;
      std::fprintf(stderr,
                   "%s was skipped: in CI every case must run (or be on the allowed list in "
                   "tests/test_main.cc, with its reason)\n",
                   name.c_str());
      ++count;
    }
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  if (tests::inCI() && reportUnallowedSkips(*testing::UnitTest::GetInstance()) > 0) return 1;
  return status;
}
