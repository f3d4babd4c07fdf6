/*
 * Answers the FileSystem calls with their POSIX counterparts, through one stateless object that
 * all callers share. The two queries differ only in following a final link; kindOf reduces the
 * result of both.
 */
#include "base/file_system.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {
namespace {

FileSystem::Kind kindOf(int rc, const struct stat& st) {
  // Any failure counts as missing, not just ENOENT: a path below a directory that may not be
  // searched (EACCES) gives kMissing too.
  if (rc != 0) return FileSystem::Kind::kMissing;
  return S_ISDIR(st.st_mode) ? FileSystem::Kind::kDirectory : FileSystem::Kind::kOther;
}

struct RealFileSystem final : FileSystem {
  Kind stat(const std::string& path) override {
    struct stat st {};
    return kindOf(::stat(path.c_str(), &st), st);
  }
  Kind lstat(const std::string& path) override {
    struct stat st {};
    return kindOf(::lstat(path.c_str(), &st), st);
  }
  int mkdir(const std::string& path, unsigned mode) override {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
  }
  void syncDirectory(const std::string& path) override {
    // fsync needs a descriptor, and a directory can only be opened for reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
  }
};

}  // namespace

FileSystem& realFileSystem() {
  static RealFileSystem fs;
  return fs;
}

}  // namespace base
