#ifndef BEXIL_TESTS_FAULTS_SCENARIO_H_
#define BEXIL_TESTS_FAULTS_SCENARIO_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/database.h"
#include "tests/support/run.h"

// The small world the fault enumerations run in: the samples' fixture
// database, each sample of the command list with what it prints and leaves
// behind when nothing fails, fresh homes holding copies of a database, and
// the checks that every disturbed run ends in.

namespace tests {

// The database as some moment leaves it.
struct State {
  std::string bytes;  // the file
  std::vector<StoredTodo> rows;
  std::string listing;  // what `bexil list` prints for it
};

// One command of the enumerations and what it does when nothing fails.
struct Command {
  std::string label;
  std::vector<std::string> args;
  std::string success;  // its whole standard output
  bool writes = false;
  // Whether it runs in a HOME that holds nothing yet, rather than on the
  // fixture.
  bool fresh = false;
  // What a clean list finds before the command ran (for a fresh HOME, what
  // a list makes there) and once it ran.
  State before;
  State after;
};

// The state the database in `home` (a HOME) holds, listed by a clean run of
// bexil, which must succeed.
State stateIn(const std::string& home);

// The samples' fixture (fixture.h), as bexil lists it.
const State& fixture();

// Every sample of the command list on the fixture, labelled by its command,
// and the add's sample once more as "first_add" in a fresh HOME, where it
// makes the data directory, the file and the table; each learned from a
// clean run.
const std::vector<Command>& commands();

// The labels of commands(), in its order, read from the command list alone
// (nothing runs), for the enumerations' parameters; and those of the
// commands that write.
std::vector<std::string> commandLabels();
std::vector<std::string> writingCommandLabels();

// The command of commands() with `label`.
const Command& commandNamed(const std::string& label);

// A fresh HOME whose data directory holds a database file with `db`, and a
// journal with `journal` when that is not empty. The path has no symbolic
// links, so the tracer can match it. Removed with everything when it dies.
class Home {
 public:
  // Without `db`, a HOME that holds nothing, not even the data directory.
  explicit Home(const std::optional<std::string>& db, const std::string& journal = "");
  // The HOME that `command` starts in.
  explicit Home(const Command& command);
  const std::string& path() const { return path_; }
  std::string dbPath() const { return path_ + "/.bexil/todos.db"; }
  std::string journalPath() const { return dbPath() + "-journal"; }

 private:
  TempDir dir_;
  std::string path_;
};

// Whether `err` is exactly one fatal log line.
bool isOneFatalLine(const std::string& err);

// A run's outcome for a failure message, its streams quoted.
std::string describe(const RunResult& run);

// Runs a clean `bexil list` in `home` (which recovers what a failed or
// killed process left) and compares the state it then finds with `expected`:
// the listing, the file's soundness, its rows and its bytes. Appends each
// difference to `problems`.
void expectSettlesTo(const Home& home, const State& expected, std::vector<std::string>& problems);

// Like expectSettlesTo, for an outcome that may be either `before` or
// `after`; returns the one the listing showed (null when it was neither).
const State* expectSettlesToEither(const Home& home, const State& before, const State& after,
                                   std::vector<std::string>& problems);

// Runs `runCase(0)` … `runCase(count - 1)` on a few threads and reports, as
// test failures, every problem a case returned, after the case's label.
void runCases(size_t count, const std::function<std::vector<std::string>(size_t)>& runCase,
              const std::function<std::string(size_t)>& label);

}  // namespace tests

#endif  // BEXIL_TESTS_FAULTS_SCENARIO_H_
