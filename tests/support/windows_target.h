#ifndef BEXIL_TESTS_SUPPORT_WINDOWS_TARGET_H_
#define BEXIL_TESTS_SUPPORT_WINDOWS_TARGET_H_

#include <cstdlib>
#include <string>

// The Windows stage runs the robustness and kill tests, built for Linux,
// against bexil.exe under wine: the tracer, signals and mounts they need are
// Linux's, and under wine bexil.exe's own file calls are Linux system calls
// of its process. The stage says so through the environment:
//
//   BEXIL_TEST_PROGRAM         a launcher run in place of the built bexil
//                              (see run.h)
//   BEXIL_TEST_WINDOWS_HELPER  a launcher of the Windows lock holder
//                              (lock_holder.h); set only in that stage, so
//                              it also tells the tests that the program is
//                              bexil.exe
//
// Header-only, so that test mains have it without the rest of test_support.

namespace tests {

// The launcher of the Windows lock holder, or "" when the tests drive the
// bexil built beside them.
inline std::string windowsHelper() {
  const char* helper = std::getenv("BEXIL_TEST_WINDOWS_HELPER");
  return helper != nullptr ? helper : "";
}

// Whether the program under test is bexil.exe under wine.
inline bool drivesWindowsProgram() { return !windowsHelper().empty(); }

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_WINDOWS_TARGET_H_
