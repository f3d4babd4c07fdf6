#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tests {

namespace {

namespace fs = std::filesystem;

// Makes a directory tree removable by its owner: a directory without write
// or search permission can neither be emptied nor walked.
void restorePermissions(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(path, ec))) return;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
    restorePermissions(entry.path());
  }
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/bexil-test-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) {
    path_ = pattern;
  } else {
    ADD_FAILURE() << "cannot make a temporary directory " << pattern << ": "
                  << std::strerror(errno);
  }
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  restorePermissions(path_);
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace tests
