// The recording build of bexil: bexil's own entry and libraries, linked with
// the three wrappers below (the linker's --wrap), so that every command runs
// exactly as the shipped binary runs it while a log of its disk operations
// is written for the power-cut replay.
//
//   BEXIL_TEST_OP_LOG=FILE       where the log goes (required)
//   BEXIL_TEST_SYNCHRONOUS=MODE  runs "PRAGMA synchronous = MODE;" in place
//                                of the connection's own setting, so that
//                                the replay can show what a weaker setting
//                                would lose; only this test build has it
//
// The log is written by SQLite's own calls: a file system layer (VFS) of
// ours wraps the default one and logs each create, write, truncate, sync and
// delete before passing it on. The syncs of a directory happen inside the
// default layer, which opens the directory through its replaceable system
// call "openDirectory" for nothing else; that call is replaced to log them.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/robustness/power_cut_log.h"

extern "C" {
int __real_sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs);
int __real_sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
                        void* arg, char** errmsg);
ssize_t __real_write(int fd, const void* buf, size_t count);

int __wrap_sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs);
int __wrap_sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
                        void* arg, char** errmsg);
ssize_t __wrap_write(int fd, const void* buf, size_t count);
}

namespace tests {
namespace {

using Kind = FileOp::Kind;

[[noreturn]] void die(std::string_view why) {
  std::string line = "power_cut_recorder: " + std::string(why) + "\n";
  __real_write(2, line.data(), line.size());
  _exit(70);
}

// The log file, opened at the first record; records are appended one by one
// so that a command that ends with _exit loses none.
int logFd() {
  static const int fd = [] {
    const char* path = std::getenv("BEXIL_TEST_OP_LOG");
    if (path == nullptr || *path == '\0') die("BEXIL_TEST_OP_LOG is not set");
    const int opened = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (opened < 0) die(std::string("cannot open the log ") + path);
    return opened;
  }();
  return fd;
}

void record(Kind kind, std::string path, int64_t number = 0, std::string bytes = {}) {
  const std::string line = formatOp({kind, std::move(path), number, std::move(bytes)});
  if (__real_write(logFd(), line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    die("cannot write the log");
}

// ---------------------------------------------------------------- the VFS

sqlite3_vfs* realVfs = nullptr;

// One open file: ours first, the default layer's own object right after it.
// `path` is SQLite's name for the file, valid until close; null for files
// that are deleted when closed, which no cut can leave behind.
struct RecordingFile {
  sqlite3_file base;
  sqlite3_file* real;
  const char* path;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<RecordingFile*>(file)->real; }
const char* pathOf(sqlite3_file* file) { return reinterpret_cast<RecordingFile*>(file)->path; }

int fileClose(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }
int fileRead(sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
  return real(file)->pMethods->xRead(real(file), buf, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
  if (pathOf(file) != nullptr)
    record(Kind::kWrite, pathOf(file), offset,
           std::string(static_cast<const char*>(buf), static_cast<size_t>(amount)));
  return real(file)->pMethods->xWrite(real(file), buf, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (pathOf(file) != nullptr) record(Kind::kTruncate, pathOf(file), size);
  return real(file)->pMethods->xTruncate(real(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
  if (pathOf(file) != nullptr) record(Kind::kSync, pathOf(file));
  return real(file)->pMethods->xSync(real(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  return real(file)->pMethods->xFileSize(real(file), size);
}
int fileLock(sqlite3_file* file, int level) {
  return real(file)->pMethods->xLock(real(file), level);
}
int fileUnlock(sqlite3_file* file, int level) {
  return real(file)->pMethods->xUnlock(real(file), level);
}
int fileCheckReservedLock(sqlite3_file* file, int* out) {
  return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
  return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
int fileDeviceCharacteristics(sqlite3_file* file) {
  return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int fileShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  return real(file)->pMethods->xShmMap(real(file), page, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) { real(file)->pMethods->xShmBarrier(real(file)); }
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
  return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* p) {
  return real(file)->pMethods->xUnfetch(real(file), offset, p);
}

const sqlite3_io_methods kFileMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* ours = reinterpret_cast<RecordingFile*>(file);
  ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
  ours->path = name != nullptr && (flags & SQLITE_OPEN_DELETEONCLOSE) == 0 ? name : nullptr;
  const bool existed = ours->path != nullptr && access(name, F_OK) == 0;
  const int rc = realVfs->xOpen(realVfs, name, ours->real, flags, outFlags);
  if (ours->real->pMethods != nullptr && ours->real->pMethods->iVersion < 3)
    die("the default VFS's files are older than version 3");
  ours->base.pMethods = ours->real->pMethods != nullptr ? &kFileMethods : nullptr;
  if (rc == SQLITE_OK && ours->path != nullptr && !existed) record(Kind::kCreate, ours->path);
  return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
  record(Kind::kDelete, name);
  return realVfs->xDelete(realVfs, name, syncDir);
}

// The default layer's "openDirectory" system call, kept to be called by ours.
using OpenDirectory = int (*)(const char* fileName, int* fd);
OpenDirectory realOpenDirectory = nullptr;

// Opens the directory that holds `fileName`, which the default layer does
// only to sync it.
int recordingOpenDirectory(const char* fileName, int* fd) {
  const int rc = realOpenDirectory(fileName, fd);
  if (rc == SQLITE_OK) {
    std::string dir = fileName;
    const size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    record(Kind::kDirSync, dir);
  }
  return rc;
}

void installRecordingVfs() {
  static sqlite3_vfs vfs;
  if (realVfs != nullptr) return;
  realVfs = sqlite3_vfs_find(nullptr);
  if (realVfs == nullptr || realVfs->iVersion < 3) die("no default VFS of version 3");
  realOpenDirectory =
      reinterpret_cast<OpenDirectory>(realVfs->xGetSystemCall(realVfs, "openDirectory"));
  if (realOpenDirectory == nullptr ||
      realVfs->xSetSystemCall(realVfs, "openDirectory",
                              reinterpret_cast<sqlite3_syscall_ptr>(recordingOpenDirectory)) !=
          SQLITE_OK)
    die("the default VFS has no openDirectory system call to watch directory syncs with");
  vfs = *realVfs;
  vfs.zName = "power-cut-recording";
  vfs.szOsFile = static_cast<int>(sizeof(RecordingFile)) + realVfs->szOsFile;
  vfs.xOpen = vfsOpen;
  vfs.xDelete = vfsDelete;
  if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK) die("cannot register the recording VFS");
}

}  // namespace
}  // namespace tests

int __wrap_sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
  if (sqlite3_initialize() != SQLITE_OK) tests::die("sqlite3_initialize failed");
  tests::installRecordingVfs();
  return __real_sqlite3_open_v2(filename, db, flags, vfs);
}

int __wrap_sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
                        void* arg, char** errmsg) {
  static constexpr std::string_view kSynchronous = "PRAGMA synchronous = ";
  std::string run = sql;
  const char* mode = std::getenv("BEXIL_TEST_SYNCHRONOUS");
  if (mode != nullptr && run.starts_with(kSynchronous))
    run = std::string(kSynchronous) + mode + ";";
  const int rc = __real_sqlite3_exec(db, run.c_str(), callback, arg, errmsg);
  tests::record(tests::Kind::kExec, {}, rc, run);
  return rc;
}

ssize_t __wrap_write(int fd, const void* buf, size_t count) {
  if (fd == 1 || fd == 2)
    tests::record(tests::Kind::kPrint, {}, fd, std::string(static_cast<const char*>(buf), count));
  return __real_write(fd, buf, count);
}
