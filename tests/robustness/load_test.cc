// Many bexil processes on one HOME at the same moment: 16 streams of adds
// (6 of bexil.exe under wine),
// with lists and rounds of every sample of the command list that writes
// running among them, on the samples' fixture. Under that much
// contention on a slow or busy machine, a process may wait out the busy
// timeout; that is SQLite's lock doing its work, not a fault. What must hold
// is that every process either does its whole job or fails with the one
// fatal line "database is locked" and changes nothing, and that the file stays
// sound. How many ran out of time is reported as a figure, never judged.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/command_table.h"
#include "tests/support/connection.h"
#include "tests/support/database.h"
#include "tests/support/fixture.h"
#include "tests/support/listing.h"
#include "tests/support/run.h"
#include "tests/support/windows_target.h"

namespace tests {
namespace {

using Clock = std::chrono::steady_clock;

// bexil.exe under wine: fewer, since every process of it also keeps wine's
// one server busy.
int adders() { return drivesWindowsProgram() ? 6 : 16; }
int addsEach() { return drivesWindowsProgram() ? 25 : 50; }
// Rounds of the writing samples, each on the fixture as it was at the start.
constexpr size_t kRounds = 8;
constexpr const char* kStreamTitle = "stream ";

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// How one run ended.
enum class Outcome {
  kDone,      // exit 0, the expected output, nothing on standard error
  kTimedOut,  // exit 1, only the fatal line "database is locked"
  kWrong,     // anything else: a fault
};

// What the runs of one kind of command showed, gathered from all threads.
struct Tally {
  std::mutex mutex;
  int runs = 0;
  int timeouts = 0;
  std::vector<std::string> wrong;  // one line per run that ended otherwise
  double slowest = 0;              // seconds

  void record(const std::vector<std::string>& args, const RunResult& result, Outcome outcome,
              double seconds) {
    std::lock_guard<std::mutex> lock(mutex);
    ++runs;
    if (seconds > slowest) slowest = seconds;
    if (outcome == Outcome::kTimedOut) ++timeouts;
    if (outcome == Outcome::kWrong) {
      wrong.push_back(args.front() + " -> status " + std::to_string(result.status) + ", stdout " +
                      testing::PrintToString(result.out) + ", stderr " +
                      testing::PrintToString(result.err));
    }
  }
};

// Both sections, each to-do in at most one of them: a listing reads one
// state of the file, whatever commits while it runs.
bool isWholeListing(const std::string& out) {
  if (!out.starts_with(expected::kPendingHeading) ||
      out.find(expected::kCompletedHeading) == std::string::npos)
    return false;
  std::set<std::string> ids;
  for (size_t line = 0; line < out.size();) {
    if (out[line] == '[' && !ids.insert(out.substr(line, out.find(']', line) - line)).second)
      return false;
    const size_t end = out.find('\n', line);
    if (end == std::string::npos) break;
    line = end + 1;
  }
  return true;
}

// The rows that the samples act on, in id order: the fixture's as
// "id|title|description|completed", and any row a sample added (no
// stream's) without its id, which differs from run to run.
std::vector<std::string> sampleRows(Connection& db) {
  const std::string last = std::to_string(fixtureTodos().size());
  return db.column("SELECT CASE WHEN id <= " + last +
                   " THEN id || '|' ELSE '' END || title || '|' ||"
                   " description || '|' || completed FROM todos WHERE id <= " +
                   last + " OR title NOT LIKE '" + kStreamTitle + "%' ORDER BY id");
}

// `text` as an SQL string literal.
std::string sqlText(const std::string& text) {
  std::string literal = "'";
  for (const char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
  return literal + "'";
}

// The fixture's to-dos as they were at the start, any row a sample added
// gone: the SQL that begins a round.
std::string resetSql() {
  std::string sql = "DELETE FROM todos WHERE id <= " + std::to_string(fixtureTodos().size()) +
                    " OR title NOT LIKE '" + kStreamTitle + "%';";
  const std::vector<FixtureTodo>& todos = fixtureTodos();
  for (size_t i = 0; i < todos.size(); ++i) {
    sql += "INSERT INTO todos (id, title, description, completed) VALUES (" +
           std::to_string(i + 1) + ", " + sqlText(todos[i].title) + ", " +
           sqlText(todos[i].description) + ", " + (todos[i].completed ? "1" : "0") + ");";
  }
  return sql;
}

// Ends a round while the load goes on: in one write transaction, waited for
// as long as it takes, reads the rows the samples acted on and puts the
// fixture back for the next round.
std::vector<std::string> endRound(const std::string& dbPath) {
  Connection db(dbPath, SQLITE_OPEN_READWRITE);
  EXPECT_EQ(db.exec("PRAGMA busy_timeout = 1000"), "");
  std::string begin;
  do {
    begin = db.exec("BEGIN IMMEDIATE");
  } while (begin == "database is locked");
  EXPECT_EQ(begin, "");
  std::vector<std::string> rows = sampleRows(db);
  EXPECT_EQ(db.exec(resetSql() + "COMMIT"), "");
  return rows;
}

// The rows that the writing samples marked in `done` leave when they run
// one after another on the fixture with nothing else going on.
std::vector<std::string> quietRows(const std::vector<Sample>& writing,
                                   const std::vector<bool>& done) {
  TempDir home;
  placeFixture(home.path());
  for (size_t i = 0; i < writing.size(); ++i) {
    if (!done[i]) continue;
    const RunResult run = runBexilIn(home.path(), writing[i].args);
    EXPECT_EQ(run.out, writing[i].success) << writing[i].command << " on a quiet fixture";
  }
  Connection db(home.path() + "/.bexil/todos.db", SQLITE_OPEN_READONLY);
  return sampleRows(db);
}

// A failure is the lock's time-out and nothing else, and it comes before
// anything is printed: a list waits for the lock only before its first line.
Outcome classify(const RunResult& result, bool acceptedOutput) {
  if (result.status == 0 && result.err.empty() && acceptedOutput) return Outcome::kDone;
  if (result.status == 1 && result.out.empty() &&
      maskTimes(result.err) == "<time> database is locked\n") {
    return Outcome::kTimedOut;
  }
  return Outcome::kWrong;
}

TEST(Load, ManyProcessesAtOnceEachDoAllOrNothing) {
  const int streams = adders();
  const int addsPerStream = addsEach();
  TempDir home;
  const std::string dbPath = home.path() + "/.bexil/todos.db";
  placeFixture(home.path());
  const std::vector<Sample> writing = writingSamples();

  Tally adds;
  Tally lists;
  Tally changes;
  std::latch start(streams + 2);
  std::atomic<int> addersLeft = streams;
  const Clock::time_point began = Clock::now();

  // Runs one command, records how it ended and returns that.
  auto run = [&](Tally& tally, const std::vector<std::string>& args, auto accept) {
    const Clock::time_point t = Clock::now();
    RunResult result = runBexilIn(home.path(), args);
    const Outcome outcome = classify(result, accept(result.out));
    tally.record(args, result, outcome, secondsSince(t));
    return outcome;
  };

  std::vector<std::thread> threads;
  // How each add ended, by title; each thread writes only its own stream.
  std::vector<std::vector<std::pair<std::string, Outcome>>> added(static_cast<size_t>(streams));
  for (int w = 0; w < streams; ++w) {
    threads.emplace_back([&, w] {
      start.arrive_and_wait();
      for (int n = 0; n < addsPerStream; ++n) {
        const std::string title = kStreamTitle + std::to_string(w) + " todo " + std::to_string(n);
        added[static_cast<size_t>(w)].emplace_back(
            title, run(adds, {"add", "-t", title, "-d", "load"},
                       [](const std::string& out) { return out == "Todo added successfully!\n"; }));
      }
      --addersLeft;
    });
  }
  // Lists over and over while the adds go on.
  threads.emplace_back([&] {
    start.arrive_and_wait();
    while (addersLeft > 0) run(lists, sampleOf("list").args, isWholeListing);
  });
  // Rounds of the writing samples, spread over the load: which of each
  // round's runs did their job, and the rows they left.
  std::vector<std::vector<bool>> doneInRound(kRounds, std::vector<bool>(writing.size()));
  std::vector<std::vector<std::string>> leftByRound(kRounds);
  threads.emplace_back([&] {
    start.arrive_and_wait();
    for (size_t r = 0; r < kRounds; ++r) {
      for (size_t i = 0; i < writing.size(); ++i) {
        doneInRound[r][i] = run(changes, writing[i].args, [&](const std::string& out) {
                              return out == writing[i].success;
                            }) == Outcome::kDone;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      leftByRound[r] = endRound(dbPath);
    }
  });
  for (std::thread& thread : threads) thread.join();
  const double wall = secondsSince(began);

  for (Tally* tally : {&adds, &lists, &changes})
    for (const std::string& line : tally->wrong) ADD_FAILURE() << line;
  EXPECT_EQ(adds.runs, streams * addsPerStream);
  EXPECT_GT(lists.runs, 0);

  const std::string integrity = integrityCheck(dbPath);
  EXPECT_EQ(integrity, "ok");
  const std::vector<StoredTodo> rows = readTodos(dbPath);
  std::map<std::string, int> copies;
  std::set<int64_t> ids;
  for (const StoredTodo& row : rows) {
    ++copies[row.title];
    EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
  }

  // An add that succeeded is stored once; one that timed out, not at all.
  size_t expectedRows = 0;
  for (const auto& stream : added) {
    for (const auto& [title, outcome] : stream) {
      if (outcome == Outcome::kWrong) continue;  // already a failure above
      const int want = outcome == Outcome::kDone ? 1 : 0;
      EXPECT_EQ(copies[title], want) << title;
      expectedRows += static_cast<size_t>(want);
    }
  }
  // Each round's samples that succeeded took effect, and those that timed
  // out none: the rows are those of the same samples run alone on a quiet
  // fixture.
  std::map<std::vector<bool>, std::vector<std::string>> quiet;
  for (size_t r = 0; r < kRounds; ++r) {
    if (!quiet.contains(doneInRound[r])) quiet[doneInRound[r]] = quietRows(writing, doneInRound[r]);
    EXPECT_EQ(leftByRound[r], quiet[doneInRound[r]]) << "round " << r;
  }
  // The last round ended by putting the fixture back.
  expectedRows += fixtureTodos().size();
  if (adds.wrong.empty() && changes.wrong.empty()) {
    EXPECT_EQ(rows.size(), expectedRows);
  }

  const int timeouts = adds.timeouts + lists.timeouts + changes.timeouts;
  RecordProperty("lock_timeouts", timeouts);
  RecordProperty("slowest_add_ms", static_cast<int>(adds.slowest * 1000));
  // The "figure: " line is the one tools/test repeats at the end of its run.
  const int processes = adds.runs + lists.runs + changes.runs;
  std::printf(
      "load: %d processes (%d adds in %d streams, %d lists, %d runs of the writing samples)\n"
      "load: wall time %.1f s; slowest add %.2f s, slowest list %.2f s; integrity check: %s\n"
      "figure: lock time-outs under load: %d of %d processes (%d adds, %d lists, %d runs of the "
      "writing samples)\n",
      processes, adds.runs, streams, lists.runs, changes.runs, wall, adds.slowest, lists.slowest,
      integrity.c_str(), timeouts, processes, adds.timeouts, lists.timeouts, changes.timeouts);
}

}  // namespace
}  // namespace tests
