// Temporary folders on Windows: the same contract as temp_dir.cc, under the
// system's temporary folder.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/native_error_text.h"
#include "base/wide_text.h"
#include "tests/support/temp_dir.h"

namespace tests {

namespace fs = std::filesystem;

// Makes a uniquely named directory under the folder GetTempPathW reports, and deletes it when the
// object dies. The name joins the process id and a process-wide counter ("bexil-test-4120-0"), so
// neither parallel test processes nor several objects in one process collide. An empty path_ tells
// the destructor that nothing was made.
TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  const std::string parent = base::narrow(std::wstring(base, length));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = parent + "bexil-test-" + std::to_string(GetCurrentProcessId()) +
                                  "-" + std::to_string(counter++);
    if (CreateDirectoryW(base::widen(candidate).c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    // Another name helps only when this one is taken, perhaps by a leftover directory.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  ADD_FAILURE() << "cannot make a temporary directory in " << parent << ": "
                << base::windowsErrorText(GetLastError());
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(fs::path(base::widen(path_)), ec);
}

}  // namespace tests
