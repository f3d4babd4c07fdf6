#include "store/commit_outcome.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <string>
#include <string_view>

#include "store/store.h"
#include "tests/support/database.h"
#include "tests/support/temp_dir.h"

namespace store {
namespace {

// A disk that fails one call of a commit or a rollback, at the moment a
// failing disk would fail it. SQLite's default file layer makes its system
// calls through a table that a program may change; the calls replaced here
// watch for the removal of a journal and fail the chosen call, so that the
// result codes are SQLite's own.
enum class Fault {
  kJournalRemoval,  // unlink of the journal: EIO
  kDirectorySync,   // the sync of the directory right after the journal's removal
  kReadLock,        // taking the shared lock back right after it: EIO
  kUnlock,          // giving up the write lock right after it: EIO
};

using Unlink = int (*)(const char*);
using OpenDirectory = int (*)(const char*, int*);
using Fcntl = int (*)(int, int, ...);

// What the replaced calls share; C callbacks can reach nothing else.
struct DiskState {
  Fault fault = Fault::kJournalRemoval;
  bool journalRemoved = false;
  bool failed = false;  // the fault has happened; later calls go through
  Unlink unlink = nullptr;
  OpenDirectory openDirectory = nullptr;
  Fcntl fcntl = nullptr;
};
DiskState disk;

bool isJournal(std::string_view path) { return path.ends_with("-journal"); }

bool failsNow(Fault fault, bool afterRemoval) {
  if (disk.failed || disk.fault != fault || (afterRemoval && !disk.journalRemoved)) return false;
  disk.failed = true;
  return true;
}

int failingUnlink(const char* path) {
  if (isJournal(path) && failsNow(Fault::kJournalRemoval, false)) {
    errno = EIO;
    return -1;
  }
  const int rc = disk.unlink(path);
  if (rc == 0 && isJournal(path)) disk.journalRemoved = true;
  return rc;
}

// SQLite opens the directory only to sync it. A descriptor of /dev/null
// can't be synced (EINVAL), so the sync that follows fails.
int failingOpenDirectory(const char* path, int* fd) {
  if (failsNow(Fault::kDirectorySync, true)) {
    *fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return *fd >= 0 ? SQLITE_OK : SQLITE_CANTOPEN;
  }
  return disk.openDirectory(path, fd);
}

int failingFcntl(int fd, int command, ...) {
  va_list rest;
  va_start(rest, command);
  void* arg = va_arg(rest, void*);
  va_end(rest);
  if (command == F_SETLK) {
    const short type = static_cast<const struct flock*>(arg)->l_type;
    if ((type == F_RDLCK && failsNow(Fault::kReadLock, true)) ||
        (type == F_UNLCK && failsNow(Fault::kUnlock, true))) {
      errno = EIO;
      return -1;
    }
  }
  return disk.fcntl(fd, command, arg);
}

// Installs the replaced calls for its lifetime, with `fault` to come.
class FailingDisk {
 public:
  explicit FailingDisk(Fault fault) : vfs_(sqlite3_vfs_find(nullptr)) {
    disk = DiskState{fault,
                     false,
                     false,
                     get<Unlink>("unlink"),
                     get<OpenDirectory>("openDirectory"),
                     get<Fcntl>("fcntl")};
    set("unlink", failingUnlink);
    set("openDirectory", failingOpenDirectory);
    set("fcntl", failingFcntl);
  }
  ~FailingDisk() {
    for (const char* name : {"unlink", "openDirectory", "fcntl"})
      vfs_->xSetSystemCall(vfs_, name, nullptr);  // back to the default
  }
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  bool failed() const { return disk.failed; }

 private:
  template <typename Call>
  Call get(const char* name) {
    return reinterpret_cast<Call>(vfs_->xGetSystemCall(vfs_, name));
  }
  template <typename Call>
  void set(const char* name, Call call) {
    if (vfs_->xSetSystemCall(vfs_, name, reinterpret_cast<sqlite3_syscall_ptr>(call)) != SQLITE_OK)
      ADD_FAILURE() << "SQLite's file layer has no system call " << name;
  }

  sqlite3_vfs* vfs_;
};

// The ids in the file as another program finds them, joined by commas.
std::string idsIn(const std::string& path) {
  // A connection that may write rolls back what a failed commit left; one
  // that only reads would refuse the file.
  EXPECT_EQ(tests::runSql(path, "SELECT count(*) FROM todos"), "");
  std::string ids;
  for (const tests::StoredTodo& todo : tests::readTodos(path))
    ids += (ids.empty() ? "" : ",") + std::to_string(todo.id);
  return ids;
}

// Each case starts from a file holding to-do 1, runs one statement with one
// call failed and checks what the store reported and what the file then
// holds. A change that reached the file for good is reported as stored, with
// its count, since a retry would make it twice; one that did not is a
// failure with SQLite's text; and one that a power cut could still undo is
// in the file but reported as the failure it is.
TEST(CommitOutcome, OnlyAChangeInTheFileForGoodIsReportedAsStored) {
  struct Case {
    const char* name;
    Fault fault;
    bool remove;  // removes to-do 1; else adds to-do 2
    // A commit that failed before, leaving its journal for this statement
    // to roll back first.
    bool afterAFailedCommit;
    std::string error;  // how the failure's text begins; "" for a success
    std::string idsAfter;
  };
  const Case cases[] = {
      {"directory sync after the commit", Fault::kDirectorySync, false, false, "disk I/O error",
       "1,2"},
      {"read lock after the commit", Fault::kReadLock, true, false, "", ""},
      {"unlock after the commit", Fault::kUnlock, false, false, "", "1,2"},
      {"journal removal", Fault::kJournalRemoval, true, false, "disk I/O error", "1"},
      // The same code as the first case, but the statement never ran.
      {"directory sync of a rollback", Fault::kDirectorySync, false, true, "disk I/O error", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tests::TempDir dir;
    const std::string path = dir.path() + "/todos.db";
    Store store;
    ASSERT_TRUE(getDB(path, &store).ok());
    ASSERT_TRUE(store.execute(kInsertStatement, {"keep", ""}).ok());
    if (c.afterAFailedCommit) {
      const FailingDisk failing(Fault::kJournalRemoval);
      ASSERT_FALSE(store.execute(kInsertStatement, {"lost", ""}).ok());
    }
    Changes changes;
    base::Status status;
    {
      const FailingDisk failing(c.fault);
      status = c.remove ? store.execute(kRemoveStatement, {int64_t{1}}, &changes)
                        : store.execute(kInsertStatement, {"new", ""}, &changes);
      EXPECT_TRUE(failing.failed()) << "the statement made no such call";
    }
    // SQLite's text; the system error text after it is whatever errno its
    // file layer left.
    EXPECT_EQ(status.text().substr(0, c.error.size()), c.error);
    EXPECT_EQ(status.ok(), c.error.empty());
    if (status.ok()) {
      EXPECT_EQ(changes.changedRows, 1);
    }
    store.close();
    EXPECT_EQ(idsIn(path), c.idsAfter);
  }
}

}  // namespace
}  // namespace store
