#ifndef BEXIL_TESTS_SUPPORT_FIXTURE_H_
#define BEXIL_TESTS_SUPPORT_FIXTURE_H_

#include <string>

// The database that the samples of commands.tsv run on, made by the program
// itself from the fixture's to-dos, for every test that runs the samples.

namespace tests {

// The bytes of todos.db holding the fixture's to-dos, made once per test
// binary by clean runs of bexil (add, then complete), each of which must
// succeed.
const std::string& fixtureDatabase();

// Makes HOME/.bexil/todos.db, for the HOME `home`, hold the fixture; a test
// failure when it can't.
void placeFixture(const std::string& home);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_FIXTURE_H_
