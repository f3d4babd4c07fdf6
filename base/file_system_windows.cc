#include <errno.h>
#include <wchar.h>
#include <windows.h>

#include "base/file_system.h"
#include "base/long_path.h"
#include "base/wide_text.h"

namespace base {
namespace {

FileSystem::Kind kindOf(DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileSystem::Kind::kMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileSystem::Kind::kDirectory
                                                      : FileSystem::Kind::kOther;
}

// The wide name of `path` for the calls below: UTF-16, so that every name
// works whatever the system's legacy code page, and in the extended form
// once it is long, so that no call meets MAX_PATH (see long_path.h).
std::wstring systemName(const std::string& path) { return widen(longPathName(path)); }

struct RealFileSystem final : FileSystem {
  Kind stat(const std::string& path) override {
    const std::wstring wide = systemName(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
      return kindOf(attributes);
    // A link or junction: opening it follows it to what it names.
    const HANDLE target =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) return Kind::kMissing;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(target, &info) != 0;
    CloseHandle(target);
    return known ? kindOf(info.dwFileAttributes) : Kind::kMissing;
  }
  Kind lstat(const std::string& path) override {
    return kindOf(GetFileAttributesW(systemName(path).c_str()));
  }
  // Windows has no permission bits: a new directory takes the access rules
  // of its parent. The C runtime maps the system's error code to errno, so
  // the reasons read as on other systems ("permission denied", ...); its
  // _wmkdir hands the name to CreateDirectoryW as it is.
  int mkdir(const std::string& path, unsigned) override {
    return _wmkdir(systemName(path).c_str()) == 0 ? 0 : errno;
  }
  // FlushFileBuffers on a directory opened for writing asks the file system
  // to write its entries out, as fsync does on a POSIX directory.
  void syncDirectory(const std::string& path) override {
    const HANDLE dir = CreateFileW(systemName(path).c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) return;
    (void)FlushFileBuffers(dir);
    CloseHandle(dir);
  }
};

}  // namespace

FileSystem& realFileSystem() {
  static RealFileSystem fs;
  return fs;
}

}  // namespace base
