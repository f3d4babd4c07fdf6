/*
 * Learns the states that fault tests compare against, and checks a home after a fault. The
 * fixture's state is read once; each command is then run cleanly from its starting state, and the
 * bytes, rows and listing it leaves become its expected result. These are kept in function-local
 * statics, so references and pointers to them stay valid for the whole process. After a fault, a
 * check first runs a list, which lets the program recover the database, and only then reads the
 * file. Problems are gathered as strings, so cases can run on several threads and be reported from
 * the calling one.
 */
#include "tests/faults/scenario.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/command_table.h"
#include "tests/support/files.h"
#include "tests/support/fixture.h"

namespace tests {

namespace {

// Must differ from each sample's command name, because commandNamed returns the first command
// whose label matches.
constexpr const char* kFirstAdd = "first_add";

// `text` in double quotes, with newlines and other control bytes escaped.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char byte : text) {
    // Plain char may be signed. A UTF-8 byte such as 0xC3 would then be negative, count as below
    // 0x20 and index the digits out of range.
    const auto c = static_cast<unsigned char>(byte);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += byte;
    } else if (c < 0x20 || c == 0x7f) {
      const char* digits = "0123456789abcdef";
      out += "\\x";
      // High half first, then low: 0x1b gives 1 and 11, written as \x1b.
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      out += byte;
    }
  }
  return out + "\"";
}

bool sameRows(const std::vector<StoredTodo>& a, const std::vector<StoredTodo>& b) {
  // The four-iterator form also compares lengths, so a missing or extra row at the end counts as a
  // difference.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const StoredTodo& x, const StoredTodo& y) {
                      return x.id == y.id && x.title == y.title && x.description == y.description &&
                             x.completed == y.completed;
                    });
}

std::string rowsText(const std::vector<StoredTodo>& rows) {
  std::string text;
  for (const StoredTodo& row : rows) {
    text += "(" + std::to_string(row.id) + ", " + quoted(row.title) + ", " +
            quoted(row.description) + ", " + std::to_string(row.completed) + ")";
  }
  return text.empty() ? "no rows" : text;
}

State makeFixture() {
  const Home home(fixtureDatabase());
  State state = stateIn(home.path());
  // The learned states below rest on this listing, which the list spells by
  // hand.
  EXPECT_EQ(state.listing, sampleOf("list").success);
  return state;
}

// Calls fixture() while the static in commands() is being initialized, so makeFixture must never
// call commands(): that would re-enter the initialization.
std::vector<Command> makeCommands() {
  std::vector<Command> commands;
  for (const Sample& sample : samples())
    commands.push_back({sample.command, sample.args, sample.success, sample.writes, false, {}, {}});
  // The one run that creates the data directory, the file and the table.
  const Sample& add = sampleOf("add");
  commands.push_back({kFirstAdd, add.args, add.success, true, true, {}, {}});
  for (Command& command : commands) {
    if (command.fresh) {
      // The state before is what a list leaves in an empty HOME, not the empty HOME itself,
      // because the checks also run a list before they compare bytes. This list has to come first,
      // since stateIn reads the file before running its own.
      const Home empty(std::nullopt);
      EXPECT_EQ(runBexilIn(empty.path(), {"list"}).status, 0);
      command.before = stateIn(empty.path());
    } else {
      command.before = fixture();
    }
    // Needs `before` filled in, as its bytes are laid out here. A fresh command gets another empty
    // home, untouched by the list above.
    const Home home(command);
    const RunResult run = runBexilIn(home.path(), command.args);
    EXPECT_EQ(run.out, command.success) << command.label << ": " << describe(run);
    command.after = stateIn(home.path());
  }
  return commands;
}

}  // namespace

State stateIn(const std::string& home) {
  const std::string db = home + "/.bexil/todos.db";
  // Bytes and rows are read before the list runs, so they show what the previous command left.
  State state{readFile(db), readTodos(db), ""};
  const RunResult list = runBexilIn(home, {"list"});
  EXPECT_EQ(list.status, 0) << describe(list);
  state.listing = list.out;
  return state;
}

const State& fixture() {
  static const State state = makeFixture();
  return state;
}

const std::vector<Command>& commands() {
  static const std::vector<Command> all = makeCommands();
  return all;
}

namespace {

// The labels of the commands made from `sampled`, the first add last.
std::vector<std::string> labelsOf(const std::vector<Sample>& sampled) {
  // Built from the samples and not from commands(), so asking for the labels does not run the
  // program.
  std::vector<std::string> labels;
  for (const Sample& sample : sampled) labels.push_back(sample.command);
  labels.push_back(kFirstAdd);
  return labels;
}

}  // namespace

std::vector<std::string> commandLabels() { return labelsOf(samples()); }

std::vector<std::string> writingCommandLabels() { return labelsOf(writingSamples()); }

const Command& commandNamed(const std::string& label) {
  for (const Command& command : commands()) {
    if (command.label == label) return command;
  }
  ADD_FAILURE() << "no command " << label;
  // Keeps the returned reference valid after the failure is recorded; the list is never empty, as
  // the first add is always appended.
  return commands().front();
}

Home::Home(const std::optional<std::string>& db, const std::string& journal) {
  std::error_code ec;
  path_ = std::filesystem::canonical(dir_.path(), ec).string();
  // Without a database the home stays empty, and a journal passed along with it is not written.
  if (!db) return;
  const std::string data = path_ + "/.bexil";
  EXPECT_EQ(::mkdir(data.c_str(), 0755), 0) << data;
  EXPECT_TRUE(writeFile(dbPath(), *db)) << dbPath();
  if (!journal.empty()) {
    EXPECT_TRUE(writeFile(journalPath(), journal)) << journalPath();
  }
}

// A fresh command's `before` does hold bytes, those the list left, but they must not be laid out:
// the command has to create everything itself.
Home::Home(const Command& command)
    : Home(command.fresh ? std::nullopt : std::optional<std::string>(command.before.bytes)) {}

bool isOneFatalLine(const std::string& err) {
  const std::string masked = maskTimes(err);
  // "<time> " is 7 characters and the newline is one more, so a size above 8 requires some message
  // text.
  return masked.size() > 8 && masked.starts_with("<time> ") && masked.back() == '\n' &&
         std::count(masked.begin(), masked.end(), '\n') == 1;
}

std::string describe(const RunResult& run) {
  return "status " + std::to_string(run.status) + ", stdout " + quoted(run.out) + ", stderr " +
         quoted(maskTimes(run.err));
}

namespace {

// The follow-up list, the integrity check and the rows, shared by both
// forms of the check; returns what the listing showed.
std::string followUp(const Home& home, std::vector<std::string>& problems) {
  // Runs ahead of the integrity check so that the program itself, not the checker, is the first to
  // open what the fault left.
  const RunResult list = runBexilIn(home.path(), {"list"});
  if (list.status != 0 || !list.err.empty())
    problems.push_back("the follow-up list ended with " + describe(list));
  const std::string check = integrityCheck(home.dbPath());
  if (check != "ok") problems.push_back("integrity check: " + check);
  return list.out;
}

void expectState(const Home& home, const State& expected, std::vector<std::string>& problems) {
  const std::vector<StoredTodo> rows = readTodos(home.dbPath());
  if (!sameRows(rows, expected.rows))
    problems.push_back("the file holds " + rowsText(rows) + ", not " + rowsText(expected.rows));
  // Catches changes that the rows do not show.
  if (readFile(home.dbPath()) != expected.bytes)
    problems.push_back("the file's bytes differ from the expected state's");
}

}  // namespace

void expectSettlesTo(const Home& home, const State& expected, std::vector<std::string>& problems) {
  const std::string listing = followUp(home, problems);
  if (listing != expected.listing)
    problems.push_back("the follow-up list printed " + quoted(listing) + ", not " +
                       quoted(expected.listing));
  expectState(home, expected, problems);
}

const State* expectSettlesToEither(const Home& home, const State& before, const State& after,
                                   std::vector<std::string>& problems) {
  const std::string listing = followUp(home, problems);
  // The listing alone decides. When both states list the same, `before` is chosen, and the bytes
  // are then compared with that one. The result points at the caller's own argument, so callers
  // can compare addresses, and both states must outlive it.
  const State* found = listing == before.listing  ? &before
                       : listing == after.listing ? &after
                                                  : nullptr;
  if (found == nullptr) {
    problems.push_back("the follow-up list printed " + quoted(listing) +
                       ", neither the state before nor the state after");
    return nullptr;
  }
  expectState(home, *found, problems);
  return found;
}

void runCases(size_t count, const std::function<std::vector<std::string>(size_t)>& runCase,
              const std::function<std::string(size_t)>& label) {
  std::vector<std::vector<std::string>> problems(count);
  std::atomic<size_t> next{0};
  // hardware_concurrency may return 0, which becomes one worker; 16 becomes 4.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> pool;
  for (size_t w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      // Each index is handed out once, and a worker writes only to that index's slot in a vector
      // that never grows, so no lock is needed. runCase itself must be able to run concurrently
      // for different indexes.
      for (size_t i = next++; i < count; i = next++) problems[i] = runCase(i);
    });
  }
  // All workers must finish before their slots are read. Reporting then follows case order,
  // whichever case ended first.
  for (std::thread& worker : pool) worker.join();
  for (size_t i = 0; i < count; ++i) {
    if (problems[i].empty()) continue;
    std::string text = label(i) + ":";
    for (const std::string& problem : problems[i]) text += "\n  " + problem;
    ADD_FAILURE() << text;
  }
}

}  // namespace tests
