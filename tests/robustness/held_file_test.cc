// Another program holding the database file, or its journal, open without
// sharing it, as a backup program or a virus scanner may on Windows. Every
// command that needs the file then ends with one fatal line, after SQLite's
// few retries rather than an endless wait; nothing stored is lost; and once
// the other program lets go, the next commands work. Windows only: it is Windows' refusal to
// share a file, which no POSIX system makes.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/native_error_text.h"
#include "base/wide_text.h"
#include "tests/support/database.h"
#include "tests/support/run.h"

namespace tests {
namespace {

using Clock = std::chrono::steady_clock;

// Which file the other program holds, and how it comes by it: the database
// is there already; the journal exists only while a command writes, so the
// other program makes it (empty) and it goes when that program lets go. A
// listing needs no journal, so it still works while only that is held.
struct Held {
  const char* suffix;  // after todos.db
  DWORD disposition;
  DWORD flags;
  bool listWorks;
};

constexpr Held kHeld[] = {
    {"", OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, false},
    {"-journal", CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, true},
};

constexpr const char* kListingBefore =
    "\nPending Todos:\n-------------\n[1] first\n    one\n\n[2] second\n    two\n\n"
    "Completed Todos:\n---------------\nNo completed todos!\n";

bool isOneFatalLine(const std::string& err) {
  const std::string masked = maskTimes(err);
  return masked.starts_with("<time> ") && masked.size() > 8 && masked.back() == '\n' &&
         std::count(masked.begin(), masked.end(), '\n') == 1;
}

TEST(HeldFile, EachCommandFailsCleanlyAndTheNextOneAfterItWorks) {
  for (const Held& held : kHeld) {
    const std::string name = std::string("todos.db") + held.suffix;
    SCOPED_TRACE(name + " held open without sharing");
    TempDir home;
    const std::string dbPath = home.path() + "\\.bexil\\todos.db";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"add", "-t", "first", "-d", "one"}, {"add", "-t", "second", "-d", "two"}})
      ASSERT_EQ(runBexilIn(home.path(), args).status, 0);
    const std::vector<StoredTodo> before = readTodos(dbPath);

    const HANDLE file =
        CreateFileW(base::widen(dbPath + held.suffix).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                    nullptr, held.disposition, held.flags, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << base::windowsErrorText(GetLastError());
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"add", "-t", "held", "-d", "out"}, {"list"}, {"complete", "-i", "2"}}) {
      const Clock::time_point start = Clock::now();
      const RunResult run = runBexilIn(home.path(), args);
      const double waited = std::chrono::duration<double>(Clock::now() - start).count();
      if (held.listWorks && args.front() == "list") {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, kListingBefore);
        EXPECT_EQ(run.err, "");
        continue;
      }
      EXPECT_EQ(run.status, 1) << args.front();
      EXPECT_EQ(run.out, "") << args.front();
      EXPECT_TRUE(isOneFatalLine(run.err)) << args.front() << ": " << run.err;
      std::printf("%s held: %s failed after %.1f s with: %s", name.c_str(), args.front().c_str(),
                  waited, maskTimes(run.err).c_str());
    }
    CloseHandle(file);

    EXPECT_EQ(integrityCheck(dbPath), "ok");
    const std::vector<StoredTodo> kept = readTodos(dbPath);
    ASSERT_EQ(kept.size(), before.size());
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].title, before[i].title);
      EXPECT_EQ(kept[i].completed, 0) << kept[i].title;
    }
    EXPECT_EQ(runBexilIn(home.path(), {"add", "-t", "after", "-d", "it let go"}).out,
              "Todo added successfully!\n");
    EXPECT_EQ(runBexilIn(home.path(), {"complete", "-i", "2"}).out,
              "Todo 2 marked as completed!\n");
    const RunResult list = runBexilIn(home.path(), {"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out,
              "\nPending Todos:\n-------------\n[1] first\n    one\n\n[3] after\n    it let go\n\n"
              "Completed Todos:\n---------------\n[2] second\n    two\n\n");
  }
}

}  // namespace
}  // namespace tests
