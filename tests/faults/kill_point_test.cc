// A kill at every system call. Each sample of the command list that writes
// runs once cleanly on the fixture (and add's once more in an empty HOME) to
// learn the calls it makes on the data directory and its files; then once for every one
// of those calls, killed with SIGKILL as it enters it. The next command, a
// list or another add, must then work and find exactly the state before or the
// state after, and the state after whenever the success line was printed.
// Where the kill left a hot journal, the list and the add that roll it back
// are themselves killed at every one of their calls, and the list after them
// must find the state before, or for the add that state with the add's row.
//
// bexil.exe under wine makes only its reads, writes and syncs itself; wine's
// server opens, locks and deletes its files. There it is killed at every
// write and every sync, and the rollback's run is its every write and sync
// (the journal's deletion that ends it is the server's).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/faults/scenario.h"
#include "tests/faults/tracer.h"
#include "tests/support/files.h"
#include "tests/support/in_ci.h"
#include "tests/support/windows_target.h"

namespace tests {
namespace {

constexpr int kKilled = 128 + 9;

const std::vector<std::string> kLaterAdd = {"add", "-t", "Water the plants", "-d", "daily"};

// What a killed command left: the database file (none when it had not made
// one yet) and the journal beside it ("" if none or empty), and the state a
// clean list then found.
struct Leftover {
  std::optional<std::string> db;
  std::string journal;
  const State* settled = nullptr;
};

// An add run on what the kill left must recover it as the list did, and
// add its row after the rows of `settled`.
void expectLaterAddWorks(const Leftover& leftover, std::vector<std::string>& problems) {
  const Home home(leftover.db, leftover.journal);
  const RunResult add = runBexilIn(home.path(), kLaterAdd);
  if (add.status != 0 || add.out != "Todo added successfully!\n" || !add.err.empty())
    problems.push_back("the add after the kill ended with " + describe(add));
  const std::string check = integrityCheck(home.dbPath());
  if (check != "ok") problems.push_back("integrity check after the add: " + check);
  std::vector<StoredTodo> rows = readTodos(home.dbPath());
  if (rows.empty() || rows.back().title != "Water the plants" ||
      rows.back().description != "daily" || rows.back().completed != 0) {
    problems.push_back("the add after the kill did not store its row last");
    return;
  }
  rows.pop_back();
  const std::vector<StoredTodo>& earlier = leftover.settled->rows;
  bool same = rows.size() == earlier.size();
  for (size_t i = 0; same && i < rows.size(); ++i) {
    same = rows[i].id == earlier[i].id && rows[i].title == earlier[i].title &&
           rows[i].description == earlier[i].description &&
           rows[i].completed == earlier[i].completed;
  }
  if (!same) problems.push_back("the add after the kill found other rows than the list did");
}

// Kills `command` as it enters `call`, then checks the list and the add
// that follow. Fills `leftover` with what the kill left.
std::vector<std::string> killAt(const Command& command, const Call& call, Leftover& leftover) {
  std::vector<std::string> problems;
  const Home home(command);
  const Fault fault{call.name, call.occurrence, ""};
  const TracedRun run = runTraced(home.path(), command.args, &fault, &call);
  if (!run.problem.empty()) problems.push_back(run.problem);
  const RunResult& result = run.result;
  const bool reported = result.out == command.success;
  if (result.status != kKilled || !result.err.empty() || (!reported && !result.out.empty()))
    problems.push_back("the killed run ended with " + describe(result));
  if (std::filesystem::exists(home.dbPath())) leftover.db = readFile(home.dbPath());
  leftover.journal = readFile(home.journalPath());

  leftover.settled = expectSettlesToEither(home, command.before, command.after, problems);
  if (leftover.settled == nullptr) return problems;
  if (reported && leftover.settled != &command.after)
    problems.push_back("the change was reported, yet the next command found the state before");
  expectLaterAddWorks(leftover, problems);
  return problems;
}

// A command run on what a kill left, which rolls its hot journal back: the
// calls it makes until the journal is gone, and what it leaves when nothing
// disturbs it.
struct Recovery {
  std::vector<std::string> args;
  std::string success;  // its whole standard output
  std::vector<Call> calls;
  State after;
};

// The calls a kill lands on: every call on the data files, or, for
// bexil.exe under wine, its writes and syncs (the rest are the server's).
std::vector<Call> killPoints(const std::vector<Call>& calls) {
  if (!drivesWindowsProgram()) return calls;
  std::vector<Call> points;
  for (const Call& call : calls) {
    if (call.name.starts_with("pwrite") || call.name.starts_with("write") || call.name == "fsync" ||
        call.name == "fdatasync")
      points.push_back(call);
  }
  return points;
}

// Learns how `args` recovers `leftover`: the calls it makes until the hot
// journal is gone, and the state it leaves. False when the run writes
// nothing to the database before it removes a journal, or removes none
// (under wine, where the server removes it: when it writes nothing).
bool learnRecovery(const Leftover& leftover, Recovery& recovery) {
  if (leftover.journal.empty() || leftover.settled == nullptr) return false;
  const Home home(leftover.db, leftover.journal);
  const TracedRun clean = runTraced(home.path(), recovery.args);
  EXPECT_EQ(clean.result.out, recovery.success) << describe(clean.result);
  recovery.after = stateIn(home.path());
  bool rolledBack = false;
  for (const Call& call : killPoints(clean.calls)) {
    rolledBack =
        rolledBack || (call.name.starts_with("pwrite") && isOnPath(call, "~/.bexil/todos.db"));
    recovery.calls.push_back(call);
    if (call.name.starts_with("unlink") && isOnPath(call, "~/.bexil/todos.db-journal"))
      return rolledBack;
  }
  return drivesWindowsProgram() && rolledBack;
}

// Kills `recovery` as it enters `call` while it rolls `leftover` back; a clean
// list after it must find what the kill left rolled back, or, for a writing
// command, that with the command's change.
std::vector<std::string> killRecoveryAt(const Leftover& leftover, const Recovery& recovery,
                                        const Call& call) {
  std::vector<std::string> problems;
  const Home home(leftover.db, leftover.journal);
  const Fault fault{call.name, call.occurrence, ""};
  const TracedRun run = runTraced(home.path(), recovery.args, &fault, &call);
  if (!run.problem.empty()) problems.push_back(run.problem);
  const RunResult& result = run.result;
  if (result.status != kKilled || !result.err.empty() || !recovery.success.starts_with(result.out))
    problems.push_back("the killed recovery ended with " + describe(result));
  const State* found = expectSettlesToEither(home, *leftover.settled, recovery.after, problems);
  if (found != nullptr && result.out == recovery.success &&
      found->listing != recovery.after.listing)
    problems.push_back("the recovering command reported its change, which was then lost");
  return problems;
}

class KillAtEveryCall : public testing::TestWithParam<std::string> {};

TEST_P(KillAtEveryCall, NextCommandsFindTheStateBeforeOrAfter) {
  if (const std::string problem = tracerProblem(); !problem.empty()) {
    if (inCI()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  const Command& command = commandNamed(GetParam());
  const Home home(command);
  const TracedRun clean = runTraced(home.path(), command.args);
  ASSERT_EQ(clean.result.out, command.success) << describe(clean.result);
  const std::vector<Call> calls = killPoints(clean.calls);
  ASSERT_FALSE(calls.empty());

  std::vector<Leftover> leftovers(calls.size());
  runCases(
      calls.size(), [&](size_t i) { return killAt(command, calls[i], leftovers[i]); },
      [&](size_t i) { return command.label + " killed at " + calls[i].text; });

  // Kills at different calls can leave the same database beside the same
  // journal, which differs only by its random salt: one rollback of each
  // kind is killed at every call it makes. The journal's first bytes tell
  // whether its header was written, which makes it hot.
  std::map<std::tuple<std::optional<std::string>, size_t, std::string>, size_t> kinds;
  for (size_t i = 0; i < leftovers.size(); ++i) {
    const Leftover& leftover = leftovers[i];
    if (!leftover.journal.empty())
      kinds.emplace(
          std::make_tuple(leftover.db, leftover.journal.size(), leftover.journal.substr(0, 8)), i);
  }
  size_t rollbacks = 0;
  std::map<std::string, size_t> recoveryKills;  // by the recovering command
  for (const auto& kind : kinds) {
    const size_t i = kind.second;  // named, not bound: lambdas below capture it
    // The list goes first: only a list that writes to the database rolls a
    // journal back, where an add also writes for its own sake. Under wine,
    // where each traced run costs several times as much, only the list's
    // rollback is killed: the add's writes after it are the add's own,
    // which its own enumeration kills.
    std::vector<std::vector<std::string>> recoverers = {{"list"}};
    if (!drivesWindowsProgram()) recoverers.push_back(kLaterAdd);
    for (const std::vector<std::string>& args : recoverers) {
      const bool isList = args != kLaterAdd;
      Recovery recovery{
          args, isList ? leftovers[i].settled->listing : "Todo added successfully!\n", {}, {}};
      if (!learnRecovery(leftovers[i], recovery)) break;
      if (isList) ++rollbacks;
      recoveryKills[args.front()] += recovery.calls.size();
      runCases(
          recovery.calls.size(),
          [&](size_t j) { return killRecoveryAt(leftovers[i], recovery, recovery.calls[j]); },
          [&](size_t j) {
            return args.front() + " recovering after " + command.label + " killed at " +
                   calls[i].text + ", itself killed at " + recovery.calls[j].text;
          });
    }
  }
  std::printf(
      "%s: killed at each of its %zu calls; %zu kinds of hot journal, whose rollback "
      "was killed at %zu calls of a list and %zu of an add\n",
      command.label.c_str(), calls.size(), rollbacks, recoveryKills["list"], recoveryKills["add"]);
}

INSTANTIATE_TEST_SUITE_P(Commands, KillAtEveryCall, testing::ValuesIn(writingCommandLabels()),
                         [](const testing::TestParamInfo<std::string>& row) { return row.param; });

}  // namespace
}  // namespace tests
