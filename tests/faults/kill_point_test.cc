// A kill at every system call. Each of add, complete and remove runs once
// cleanly on the fixture to learn the calls it makes on the data directory
// and its files; then once for every one of those calls, killed with
// SIGKILL as it enters it. The next command, a list or another add, must
// then work and find exactly the state before or the state after, and the
// state after whenever the success line was printed. Where the kill left a
// hot journal, the list that rolls it back is itself killed at every one of
// its calls, and the command after it must still find the state before.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/faults/scenario.h"
#include "tests/faults/tracer.h"

namespace {

using faults::Call;
using faults::Command;
using faults::Home;
using faults::State;
using testing_support::RunResult;

constexpr int kKilled = 128 + 9;

const std::vector<std::string> kLaterAdd = {"add", "-t", "Water the plants", "-d", "daily"};

// What a killed command left: the database and the journal beside it ("" if
// none or empty), and the state a clean list then found.
struct Leftover {
  std::string db;
  std::string journal;
  const State* settled = nullptr;
};

const Command& commandNamed(const std::string& label) {
  for (const Command& command : faults::commands()) {
    if (command.label == label) return command;
  }
  ADD_FAILURE() << "no command " << label;
  return faults::commands().front();
}

// An add run on what the kill left must recover it as the list did, and
// add its row after the rows of `settled`.
void expectLaterAddWorks(const Leftover& leftover, std::vector<std::string>& problems) {
  const Home home(leftover.db, leftover.journal);
  const RunResult add = testing_support::runBexilIn(home.path(), kLaterAdd);
  if (add.status != 0 || add.out != "Todo added successfully!\n" || !add.err.empty())
    problems.push_back("the add after the kill ended with " + faults::describe(add));
  const std::string check = robustness::integrityCheck(home.dbPath());
  if (check != "ok") problems.push_back("integrity check after the add: " + check);
  std::vector<robustness::StoredTodo> rows = robustness::readTodos(home.dbPath());
  if (rows.empty() || rows.back().title != "Water the plants" ||
      rows.back().description != "daily" || rows.back().completed != 0) {
    problems.push_back("the add after the kill did not store its row last");
    return;
  }
  rows.pop_back();
  const std::vector<robustness::StoredTodo>& earlier = leftover.settled->rows;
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
  const Home home(faults::fixture().bytes);
  const faults::Fault fault{call.name, call.occurrence, ""};
  const faults::TracedRun run = faults::runTraced(home.path(), command.args, &fault, &call);
  if (!run.problem.empty()) problems.push_back(run.problem);
  const RunResult& result = run.result;
  const bool reported = result.out == command.success;
  if (result.status != kKilled || !result.err.empty() || (!reported && !result.out.empty()))
    problems.push_back("the killed run ended with " + faults::describe(result));
  leftover.db = robustness::readFile(home.dbPath());
  leftover.journal = robustness::readFile(home.journalPath());

  leftover.settled =
      faults::expectSettlesToEither(home, faults::fixture(), command.after, problems);
  if (leftover.settled == nullptr) return problems;
  if (reported && leftover.settled != &command.after)
    problems.push_back("the change was reported, yet the next command found the state before");
  expectLaterAddWorks(leftover, problems);
  return problems;
}

// Kills the list that rolls back the hot journal of `leftover` as it enters
// `call`; a clean list after it must find what the unkilled list found.
std::vector<std::string> killRollbackAt(const Leftover& leftover, const Call& call) {
  std::vector<std::string> problems;
  const Home home(leftover.db, leftover.journal);
  const faults::Fault fault{call.name, call.occurrence, ""};
  const faults::TracedRun run = faults::runTraced(home.path(), {"list"}, &fault, &call);
  if (!run.problem.empty()) problems.push_back(run.problem);
  const RunResult& result = run.result;
  if (result.status != kKilled || !result.err.empty() ||
      !leftover.settled->listing.starts_with(result.out))
    problems.push_back("the killed list ended with " + faults::describe(result));
  faults::expectSettlesTo(home, *leftover.settled, problems);
  return problems;
}

// Whether a list on `leftover` rolls a journal back: it then writes to the
// database file. Fills `calls` with that list's calls.
bool rollsBack(const Leftover& leftover, std::vector<Call>& calls) {
  if (leftover.journal.empty() || leftover.settled == nullptr) return false;
  const Home home(leftover.db, leftover.journal);
  const faults::TracedRun clean = faults::runTraced(home.path(), {"list"});
  EXPECT_EQ(clean.result.out, leftover.settled->listing) << faults::describe(clean.result);
  calls = clean.calls;
  for (const Call& call : calls) {
    if (call.name.starts_with("pwrite") && call.text.find("<~/.bexil/todos.db>") != std::string::npos)
      return true;
  }
  return false;
}

class KillAtEveryCall : public testing::TestWithParam<std::string> {};

TEST_P(KillAtEveryCall, NextCommandsFindTheStateBeforeOrAfter) {
  if (const std::string problem = faults::tracerProblem(); !problem.empty()) {
    if (faults::inCI()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  const Command& command = commandNamed(GetParam());
  const Home home(faults::fixture().bytes);
  const faults::TracedRun clean = faults::runTraced(home.path(), command.args);
  ASSERT_EQ(clean.result.out, command.success) << faults::describe(clean.result);
  const std::vector<Call>& calls = clean.calls;
  ASSERT_FALSE(calls.empty());

  std::vector<Leftover> leftovers(calls.size());
  faults::runCases(
      calls.size(), [&](size_t i) { return killAt(command, calls[i], leftovers[i]); },
      [&](size_t i) { return command.label + " killed at " + calls[i].text; });

  // Kills at different calls can leave the same database beside the same
  // journal, which differs only by its random salt: one rollback of each
  // kind is killed at every call it makes. The journal's first bytes tell
  // whether its header was written, which makes it hot.
  std::map<std::tuple<std::string, size_t, std::string>, size_t> kinds;
  for (size_t i = 0; i < leftovers.size(); ++i) {
    const Leftover& leftover = leftovers[i];
    if (!leftover.journal.empty())
      kinds.emplace(std::make_tuple(leftover.db, leftover.journal.size(), leftover.journal.substr(0, 8)), i);
  }
  size_t rollbacks = 0;
  size_t rollbackKills = 0;
  for (const auto& [kind, i] : kinds) {
    std::vector<Call> listCalls;
    if (!rollsBack(leftovers[i], listCalls)) continue;
    ++rollbacks;
    rollbackKills += listCalls.size();
    faults::runCases(
        listCalls.size(), [&](size_t j) { return killRollbackAt(leftovers[i], listCalls[j]); },
        [&](size_t j) {
          return "the list rolling back after " + command.label + " killed at " +
                 calls[i].text + ", itself killed at " + listCalls[j].text;
        });
  }
  std::printf("%s: killed at each of its %zu calls; %zu kinds of hot journal, whose rollback "
              "was killed at %zu calls in all\n",
              command.label.c_str(), calls.size(), rollbacks, rollbackKills);
}

INSTANTIATE_TEST_SUITE_P(Commands, KillAtEveryCall,
                         testing::Values("add", "complete", "remove"),
                         [](const testing::TestParamInfo<std::string>& row) {
                           return row.param;
                         });

}  // namespace
