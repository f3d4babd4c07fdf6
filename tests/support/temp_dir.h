#ifndef BEXIL_TESTS_SUPPORT_TEMP_DIR_H_
#define BEXIL_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>

namespace tests {

// A fresh directory under the system's temporary directory, removed with
// everything in it (permission bits restored first) when the object dies.
// A directory that can't be made is a test failure, reported here; path()
// is then empty.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_TEMP_DIR_H_
