/*
 * Turns the table text compiled into this file into typed lists. Everything is built from
 * records(), which splits the whole text and leaves it to each reader to pick records by their
 * first field and field count; records that don't fit are passed over silently. Commands, fixture
 * and samples are parsed once and kept, so references to them stay valid, while flags are parsed
 * anew at each call.
 */
#include "tests/support/command_table.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tests {
namespace {

// commands.tsv as it stood at configure time.
constexpr std::string_view kTable =
#include "tests/support/command_table.inc"
    ;

// The TAB-separated fields of each record of the table.
std::vector<std::vector<std::string>> records() {
  std::vector<std::vector<std::string>> result;
  size_t at = 0;
  while (at < kTable.size()) {
    size_t end = kTable.find('\n', at);
    // A last line without a newline runs to the end of the text; `at` then passes the size, which
    // ends the loop.
    if (end == std::string_view::npos) end = kTable.size();
    const std::string_view line = kTable.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    // Runs at least once, so r[0] exists in every record. Empty fields are kept to hold later
    // positions: "a", TAB, TAB, "b" gives three fields.
    for (size_t from = 0;;) {
      const size_t tab = line.find('\t', from);
      fields.emplace_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    result.push_back(std::move(fields));
  }
  return result;
}

// `field` with its escapes read: \n a newline, \\ a backslash.
std::string unescaped(const std::string& field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept; before any character but n it
    // is dropped and that character stays.
    if (field[i] == '\\' && i + 1 < field.size()) {
      ++i;
      text += field[i] == 'n' ? '\n' : field[i];
    } else {
      text += field[i];
    }
  }
  return text;
}

}  // namespace

const std::vector<ListedCommand>& rootCommands() {
  static const std::vector<ListedCommand> commands = [] {
    std::vector<ListedCommand> listed;
    for (const std::vector<std::string>& r : records()) {
      if (r[0] == "command" && r.size() == 3) listed.push_back({r[1], r[2]});
    }
    return listed;
  }();
  return commands;
}

std::vector<ListedFlag> flagsOf(const std::string& command) {
  std::vector<ListedFlag> flags;
  for (const std::vector<std::string>& r : records()) {
    if (r[0] == "flag" && r.size() == 6 && r[1] == command)
      flags.push_back({r[1], r[2], r[3], r[4], r[5]});
  }
  return flags;
}

ListedFlag flagNamed(const std::string& command, const std::string& name) {
  for (const ListedFlag& flag : flagsOf(command)) {
    if (flag.name == name) return flag;
  }
  ADD_FAILURE() << "commands.tsv lists no flag " << name << " of " << command;
  return {};
}

const std::vector<FixtureTodo>& fixtureTodos() {
  static const std::vector<FixtureTodo> todos = [] {
    std::vector<FixtureTodo> listed;
    for (const std::vector<std::string>& r : records()) {
      if (r[0] == "fixture" && r.size() == 4) listed.push_back({r[1], r[2], r[3] == "completed"});
    }
    return listed;
  }();
  return todos;
}

const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = [] {
    std::vector<Sample> listed;
    for (const std::vector<std::string>& r : records()) {
      // Fields from the fifth on are the arguments, so a sample has at least one; only the success
      // text has its escapes read.
      if (r[0] == "sample" && r.size() >= 5)
        listed.push_back({r[1], r[2] == "writes", unescaped(r[3]), {r.begin() + 4, r.end()}});
    }
    return listed;
  }();
  return all;
}

std::vector<Sample> writingSamples() {
  std::vector<Sample> writing;
  for (const Sample& sample : samples()) {
    if (sample.writes) writing.push_back(sample);
  }
  return writing;
}

const Sample& sampleOf(const std::string& command) {
  for (const Sample& sample : samples()) {
    if (sample.command == command) return sample;
  }
  ADD_FAILURE() << "commands.tsv has no sample of " << command;
  // Needs a table with at least one sample.
  return samples().front();
}

}  // namespace tests
