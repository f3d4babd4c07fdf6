/*
 * Runs the program in a temporary home to add each to-do, then complete the finished ones, and
 * keeps the resulting file's bytes. Later calls reuse those bytes to fill other homes without
 * running the program again.
 */
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/command_table.h"
#include "tests/support/files.h"
#include "tests/support/run.h"

namespace tests {
namespace {

std::string makeFixtureDatabase() {
  TempDir home;
  const std::vector<FixtureTodo>& todos = fixtureTodos();
  for (const FixtureTodo& todo : todos) {
    const RunResult add =
        runBexilIn(home.path(), {"add", "-t", todo.title, "-d", todo.description});
    EXPECT_EQ(add.status, 0) << "adding the fixture's " << todo.title << ": " << add.err;
  }
  // Relies on ids counting from 1 in the order added: the to-do at index 2 is completed as id 3.
  for (size_t i = 0; i < todos.size(); ++i) {
    if (!todos[i].completed) continue;
    const RunResult complete = runBexilIn(home.path(), {"complete", "-i", std::to_string(i + 1)});
    EXPECT_EQ(complete.status, 0) << "completing the fixture's " << todos[i].title << ": "
                                  << complete.err;
  }
  return readFile(home.path() + "/.bexil/todos.db");
}

}  // namespace

const std::string& fixtureDatabase() {
  // Initialized once, even with several threads calling; a result with failed expectations is
  // kept, not retried.
  static const std::string bytes = makeFixtureDatabase();
  return bytes;
}

void placeFixture(const std::string& home) {
  // With `ec` nothing is thrown; a directory that can't be made surfaces as the failed write
  // below.
  std::error_code ec;
  std::filesystem::create_directories(home + "/.bexil", ec);
  EXPECT_TRUE(writeFile(home + "/.bexil/todos.db", fixtureDatabase())) << home;
}

}  // namespace tests
