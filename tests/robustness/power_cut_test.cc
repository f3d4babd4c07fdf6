// Power cuts in the middle of every command that writes: each sample of the
// command list that writes. A recording build of bexil logs every disk
// operation of one command on the samples' fixture, a small database; from
// the log, every disk state that a cut could leave is rebuilt (the model is
// in power_cut_states.h) and a clean `list` is run on each. The file must
// never be damaged, must hold either what it held before the command or
// what the command made of it, and once the command has printed its success
// line only the latter.
//
// The same replay under weaker connection settings, which the recording
// build can run in place of bexil's own, must find the faults that make
// them unfit: that shows the replay catches what it claims to.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/robustness/power_cut_log.h"
#include "tests/robustness/power_cut_states.h"
#include "tests/support/command_table.h"
#include "tests/support/database.h"
#include "tests/support/files.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

// The files of `dir`, read whole.
Disk readDisk(const std::string& dir) {
  Disk disk;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    disk[entry.path().filename()] = readFile(entry.path());
  return disk;
}

// Makes `dir` hold exactly the files of `disk`.
void writeDisk(const std::string& dir, const Disk& disk) {
  fs::create_directories(dir);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (!disk.contains(entry.path().filename())) fs::remove(entry.path());
  for (const auto& [name, bytes] : disk) std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

// Every row of `todos` and of SQLite's id counter, one line each, or the
// reason they could not be read.
std::string rowsOf(const std::string& dbPath) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    char* message = nullptr;
    const auto collect = [](void* out, int columns, char** values, char**) {
      for (int i = 0; i < columns; ++i)
        *static_cast<std::string*>(out) += std::string(values[i]) + (i + 1 < columns ? "|" : "\n");
      return 0;
    };
    if (sqlite3_exec(db,
                     "SELECT quote(id), quote(title), quote(description), quote(completed) "
                     "FROM todos ORDER BY id; SELECT quote(name), quote(seq) FROM sqlite_sequence",
                     collect, &rows, &message) != SQLITE_OK) {
      rows = std::string("unreadable: ") + (message != nullptr ? message : sqlite3_errmsg(db));
    }
    sqlite3_free(message);
  } else {
    rows = std::string("unopenable: ") + sqlite3_errmsg(db);
  }
  sqlite3_close_v2(db);
  return rows;
}

// How one state fared.
enum class Verdict {
  kFine,     // sound, and before or after as it should be
  kCorrupt,  // `list` failed, or the file fails its integrity check
  kOther,    // sound, but neither before nor after
  kLost,     // before, though the command had reported success
};

struct Counts {
  size_t fine = 0, corrupt = 0, other = 0, lost = 0;
  size_t faults() const { return corrupt + other + lost; }
};

class PowerCut : public testing::Test {
 protected:
  // The samples' fixture: a table page and the id counter besides the
  // schema.
  void SetUp() override { fixture_ = {{"todos.db", fixtureDatabase()}}; }

  // Runs the recording build with `args` on a copy of `disk`, the third
  // connection pragma replaced by "PRAGMA synchronous = `synchronous`;"
  // unless that is empty. Returns what it printed; `ops` gets its log.
  RunResult record(const Disk& disk, const std::vector<std::string>& args,
                   const std::string& synchronous, std::vector<FileOp>* ops) {
    writeDisk(dataDir(), disk);
    const std::string logPath = work_.path() + "/ops.log";
    fs::remove(logPath);
    RunOptions options;
    options.env = {"HOME=" + home(), "BEXIL_TEST_OP_LOG=" + logPath};
    if (!synchronous.empty()) options.env.push_back("BEXIL_TEST_SYNCHRONOUS=" + synchronous);
    std::vector<std::string> argv = {BEXIL_POWER_CUT_RECORDER};
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult run = runProgram(argv, options);
    std::string error;
    *ops = parseLog(readFile(logPath), &error);
    EXPECT_EQ(error, "");
    return run;
  }

  // Runs a clean `list` on `disk` in `home` and judges what it left.
  struct Checked {
    bool sound = false;
    std::string rows;
    std::string why;  // when not sound
  };
  static Checked check(const Disk& disk, const std::string& home) {
    const std::string dataDir = home + "/.bexil";
    writeDisk(dataDir, disk);
    const RunResult list = runBexilIn(home, {"list"});
    Checked checked;
    const std::string integrity = integrityCheck(dataDir + "/todos.db");
    checked.rows = rowsOf(dataDir + "/todos.db");
    checked.sound = list.status == 0 && list.err.empty() && integrity == "ok";
    if (!checked.sound)
      checked.why =
          "list: " + std::to_string(list.status) + " " + list.err + "integrity: " + integrity;
    return checked;
  }
  Checked check(const Disk& disk) const { return check(disk, home()); }

  // check() on every state, as many at a time as there are processors, each
  // worker in a HOME of its own: a replay runs some thousand lists.
  static std::vector<Checked> checkAll(const std::vector<CrashState>& states) {
    std::vector<Checked> checked(states.size());
    std::atomic<size_t> next = 0;
    const size_t workers =
        std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), states.size());
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
      threads.emplace_back([&] {
        TempDir home;
        for (size_t i = next++; i < states.size(); i = next++)
          checked[i] = check(states[i].disk, home.path());
      });
    }
    for (std::thread& thread : threads) thread.join();
    return checked;
  }

  // Replays `command` recorded with `synchronous` and counts the verdicts
  // of all states, or with `onlyAfterSuccess` of those after the success
  // line only.
  Counts replay(const Sample& command, const std::string& synchronous,
                bool onlyAfterSuccess = false) {
    std::vector<FileOp> ops;
    const RunResult run = record(fixture_, command.args, synchronous, &ops);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, command.success);
    EXPECT_EQ(run.err, "");
    const Disk after = readDisk(dataDir());

    const Checked before = check(fixture_);
    const Checked made = check(after);
    EXPECT_TRUE(before.sound) << before.why;
    EXPECT_TRUE(made.sound) << made.why;
    EXPECT_NE(before.rows, made.rows);

    std::vector<CrashState> states;
    const Replay replay = tests::replay(fixture_, ops, fs::canonical(dataDir()).string(),
                                        [&](const CrashState& state) {
                                          if (!onlyAfterSuccess || state.afterSuccess)
                                            states.push_back(state);
                                        });
    EXPECT_EQ(replay.error, "");
    const std::vector<Checked> verdicts = checkAll(states);

    Counts counts;
    for (size_t i = 0; i < states.size(); ++i) {
      const CrashState& state = states[i];
      const Checked& checked = verdicts[i];
      Verdict verdict = Verdict::kFine;
      if (!checked.sound)
        verdict = Verdict::kCorrupt;
      else if (checked.rows == before.rows && state.afterSuccess)
        verdict = Verdict::kLost;
      else if (checked.rows != before.rows && checked.rows != made.rows)
        verdict = Verdict::kOther;
      switch (verdict) {
        case Verdict::kFine:
          ++counts.fine;
          break;
        case Verdict::kCorrupt:
          ++counts.corrupt;
          break;
        case Verdict::kOther:
          ++counts.other;
          break;
        case Verdict::kLost:
          ++counts.lost;
          break;
      }
      if (verdict != Verdict::kFine && faultShown_.empty())
        faultShown_ = "first fault after " + std::to_string(state.cut) + " of " +
                      std::to_string(ops.size()) +
                      " operations: " + (verdict == Verdict::kCorrupt ? checked.why : checked.rows);
    }
    // The log holds every change: replayed whole, it makes what the
    // command made.
    EXPECT_TRUE(replay.finalDisk == after) << "the log misses a change of the files";
    std::printf(
        "%s with %s: %zu operations, %zu cuts (%zu sampled), %zu states%s: %zu corrupt, "
        "%zu neither before nor after, %zu lost after success, %zu fine\n",
        command.command.c_str(), synchronous.empty() ? "bexil's setting" : synchronous.c_str(),
        ops.size(), replay.cuts, replay.sampledCuts, replay.states,
        onlyAfterSuccess ? " (those after the success line checked)" : "", counts.corrupt,
        counts.other, counts.lost, counts.fine);
    return counts;
  }

  std::string home() const { return work_.path() + "/home"; }
  std::string dataDir() const { return home() + "/.bexil"; }

  Disk fixture_;
  TempDir work_;
  std::string faultShown_;  // the first fault found, for the message
};

TEST_F(PowerCut, NoStateIsDamagedOrLosesWhatWasReported) {
  for (const Sample& command : writingSamples()) {
    faultShown_.clear();
    const Counts counts = replay(command, "");
    EXPECT_EQ(counts.faults(), 0u) << command.command << ": " << faultShown_;
    EXPECT_GT(counts.fine, 0u);
  }
}

// The settings that are too weak, and what the replay must find with each:
// it is how the replay shows that it finds such faults at all.
TEST_F(PowerCut, WeakerSettingsAreCaught) {
  for (const Sample& command : writingSamples()) {
    faultShown_.clear();
    const Counts normal = replay(command, "NORMAL");
    EXPECT_GT(normal.faults(), 0u) << command.command << " with NORMAL";
  }
  // FULL syncs the journal before it is trusted, but the journal it deletes
  // at the commit can come back after the success line and undo the
  // command. That happens alike in every command; one shows it.
  const Counts full = replay(writingSamples().front(), "FULL", true);
  EXPECT_GT(full.lost, 0u);
}

// The setting is also the statement that first reads the file, so a file
// that is not a database is refused there, before anything is written.
TEST_F(PowerCut, NotADatabaseIsRefusedByTheConnectionSettings) {
  const Disk text = {{"todos.db", "milk, bread\n"}};
  std::vector<FileOp> ops;
  const RunResult run = record(text, {"list"}, "", &ops);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(maskTimes(run.err), "<time> file is not a database\n");
  std::vector<std::string> statements;
  for (const FileOp& op : ops) {
    // SQLite may run statements of its own through the same call.
    if (op.kind == FileOp::Kind::kExec && op.bytes.starts_with("PRAGMA "))
      statements.push_back(op.bytes + " -> " + std::to_string(op.offset));
    else if (op.kind != FileOp::Kind::kExec && op.kind != FileOp::Kind::kPrint)
      ADD_FAILURE() << "a file was changed: " << formatOp(op);
  }
  EXPECT_EQ(statements, (std::vector<std::string>{
                            "PRAGMA busy_timeout = 5000; -> 0",
                            "PRAGMA locking_mode = NORMAL; -> 0",
                            "PRAGMA synchronous = EXTRA; -> " + std::to_string(SQLITE_NOTADB),
                        }));
  EXPECT_TRUE(readDisk(dataDir()) == text);
}

}  // namespace
}  // namespace tests
