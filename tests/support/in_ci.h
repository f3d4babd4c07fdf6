#ifndef BEXIL_TESTS_SUPPORT_IN_CI_H_
#define BEXIL_TESTS_SUPPORT_IN_CI_H_

#include <cstdlib>
#include <string_view>

namespace tests {

// Whether the tests run in CI (CI=true), where a missing tool or a skipped
// case fails the test rather than passing unseen. Header-only, so that the
// main of every test binary has it without the rest of test_support.
inline bool inCI() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_IN_CI_H_
