// A full disk: HOME on a small tmpfs that the to-dos fill up. The add that
// no longer fits, and every write after it, ends with the fatal line and
// SQLite's reason; nothing stored before is lost, and once there is room
// again bexil goes on.
//
// The tmpfs is mounted in a mount namespace of this process's own, so it
// vanishes with the process whatever happens to the test. Where no
// namespace can be made (no root and no user namespaces), the test is
// skipped with exit status 77 and the reason on standard output.
// bexil.exe's files are opened by wine's server, which runs outside any
// namespace of the test's: for it the tmpfs is mounted where every process
// sees it, which needs root, and unmounted when the test ends.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/command_table.h"
#include "tests/support/database.h"
#include "tests/support/files.h"
#include "tests/support/run.h"
#include "tests/support/windows_target.h"

namespace tests {
namespace {

constexpr const char* kAdded = "Todo added successfully!\n";
constexpr const char* kFull = "<time> database or disk is full\n";

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

// Makes this process the only one in a mount namespace of its own, in
// which it may mount: as root directly, otherwise as root of a new user
// namespace. Returns "" or why it can't.
std::string enterPrivateMountNamespace() {
  if (unshare(CLONE_NEWNS) != 0) {
    const int asRoot = errno;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("cannot make a mount namespace: ") + std::strerror(asRoot) +
             "; as a user namespace: " + std::strerror(errno);
    }
    if (!writeText("/proc/self/setgroups", "deny") ||
        !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user into the new user namespace";
  }
  // Mounts made here must not reach the rest of the system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  return "";
}

// A tmpfs of `size` bytes mounted on a fresh directory, unmounted when the
// object dies.
class SmallDisk {
 public:
  explicit SmallDisk(size_t size) : path_(dir_.path() + "/home") {
    ::mkdir(path_.c_str(), 0755);
    const std::string options = "size=" + std::to_string(size) + ",mode=0755";
    if (mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0)
      error_ = std::string("mount tmpfs: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (error_.empty()) umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  TempDir dir_;
  std::string path_;
  std::string error_;
};

// Writes a file at `path` until the disk takes no more; returns its size.
size_t fillUp(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  const std::string block(4096, 'f');
  size_t size = 0;
  for (;;) {
    const ssize_t n = write(fd, block.data(), block.size());
    if (n <= 0) break;
    size += static_cast<size_t>(n);
  }
  close(fd);
  return size;
}

TEST(FullDisk, WritesFailWithSQLitesReasonAndNothingStoredIsLost) {
  SmallDisk disk(512 * 1024);
  ASSERT_EQ(disk.error(), "");
  const std::string home = disk.path();
  const std::string dbPath = home + "/.bexil/todos.db";

  std::vector<std::string> stored;
  for (const std::string title : {"first", "second", "third"}) {
    ASSERT_EQ(runBexilIn(home, {"add", "-t", title, "-d", "small"}).out, kAdded);
    stored.push_back(title);
  }
  // Large to-dos until one no longer fits (a single argument may carry
  // up to 128 KiB; Windows' whole command line, 32 Ki characters).
  const std::string bulk(drivesWindowsProgram() ? 30 * 1024 : 100 * 1024, 'b');
  RunResult add;
  for (int n = 0; n < 60; ++n) {
    const std::string title = "bulk " + std::to_string(n);
    add = runBexilIn(home, {"add", "-t", title, "-d", bulk});
    if (add.status != 0) break;
    EXPECT_EQ(add.out, kAdded);
    stored.push_back(title);
  }
  EXPECT_EQ(add.status, 1) << "the disk never filled up";
  std::printf("full disk: %zu to-dos stored in %zu bytes before an add no longer fitted\n",
              stored.size(), readFile(dbPath).size());
  EXPECT_EQ(add.out, "");
  EXPECT_EQ(maskTimes(add.err), kFull);

  // Not a byte left: every command that writes fails, even where it needs
  // no new page of the database, since the journal needs room. (The
  // samples' to-dos 1 to 3 are here the first three stored.)
  const std::string filler = home + "/filler";
  fillUp(filler);
  for (const Sample& sample : writingSamples()) {
    const RunResult write = runBexilIn(home, sample.args);
    EXPECT_EQ(write.status, 1) << sample.command;
    EXPECT_EQ(write.out, "") << sample.command;
    EXPECT_EQ(maskTimes(write.err), kFull) << sample.command;
  }

  EXPECT_EQ(integrityCheck(dbPath), "ok");
  const std::vector<StoredTodo> rows = readTodos(dbPath);
  ASSERT_EQ(rows.size(), stored.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].title, stored[i]);
    EXPECT_EQ(rows[i].completed, 0) << rows[i].title;
  }
  const RunResult list = runBexilIn(home, {"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.err, "");
  for (const std::string& title : stored) {
    EXPECT_NE(list.out.find("] " + title + "\n"), std::string::npos) << title;
  }

  ASSERT_EQ(unlink(filler.c_str()), 0);
  EXPECT_EQ(runBexilIn(home, {"add", "-t", "room again", "-d", "x"}).out, kAdded);
  EXPECT_EQ(runBexilIn(home, {"complete", "-i", "1"}).out, "Todo 1 marked as completed!\n");
}

}  // namespace
}  // namespace tests

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (tests::drivesWindowsProgram()) {
    if (geteuid() != 0) {
      std::printf("SKIPPED: a small disk that wine's server sees needs root\n");
      return 77;
    }
  } else if (const std::string reason = tests::enterPrivateMountNamespace(); !reason.empty()) {
    std::printf("SKIPPED: a small disk can't be mounted here (%s)\n", reason.c_str());
    return 77;
  }
  return RUN_ALL_TESTS();
}
