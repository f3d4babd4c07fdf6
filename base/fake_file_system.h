#ifndef BEXIL_BASE_FAKE_FILE_SYSTEM_H_
#define BEXIL_BASE_FAKE_FILE_SYSTEM_H_

// For base's tests only: a FileSystem whose every answer the test sets.

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace base {

// A file system in memory whose mkdir can be told to fail, or to act as if
// another process won the race.
struct FakeFileSystem final : FileSystem {
  std::set<std::string> dirs{"/"};
  std::set<std::string> files;
  std::map<std::string, int> mkdirErrors;  // path -> errno
  std::set<std::string> racedBy;           // mkdir fails, but the dir appears
  std::vector<std::string> made;
  std::vector<std::string> synced;  // directories synced, in order

  Kind stat(const std::string& p) override {
    return dirs.count(p) ? Kind::kDirectory : files.count(p) ? Kind::kOther : Kind::kMissing;
  }
  Kind lstat(const std::string& p) override { return stat(p); }
  int mkdir(const std::string& p, unsigned mode) override {
    EXPECT_EQ(mode, 0755u);
    if (racedBy.count(p)) {
      dirs.insert(p);
      return EEXIST;
    }
    if (auto it = mkdirErrors.find(p); it != mkdirErrors.end()) return it->second;
    dirs.insert(p);
    made.push_back(p);
    return 0;
  }
  void syncDirectory(const std::string& p) override {
    EXPECT_TRUE(dirs.count(p)) << p;
    synced.push_back(p);
  }
};

}  // namespace base

#endif  // BEXIL_BASE_FAKE_FILE_SYSTEM_H_
