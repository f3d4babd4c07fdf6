#ifndef BEXIL_BASE_FILE_SYSTEM_H_
#define BEXIL_BASE_FILE_SYSTEM_H_

#include <string>

namespace base {

// The few file-system calls that start-up makes, behind an interface so that
// tests can make each of them fail in any way the real system can.
struct FileSystem {
  // What a path names.
  enum class Kind { kMissing, kDirectory, kOther };

  virtual ~FileSystem() = default;

  // What `path` names, following symbolic links (a dangling link is kMissing).
  virtual Kind stat(const std::string& path) = 0;
  // What `path` names, not following a final symbolic link.
  virtual Kind lstat(const std::string& path) = 0;
  // Creates the directory `path` with permission bits `mode` (less the
  // file-creation mask). Returns 0 or the errno of the failure.
  virtual int mkdir(const std::string& path, unsigned mode) = 0;
  // Asks the system to write the directory `path` (its list of entries) to
  // the disk before returning. Best effort: a failure is not reported, since
  // the directory exists either way.
  virtual void syncDirectory(const std::string& path) = 0;
};

// The operating system's file system.
FileSystem& realFileSystem();

}  // namespace base

#endif  // BEXIL_BASE_FILE_SYSTEM_H_
