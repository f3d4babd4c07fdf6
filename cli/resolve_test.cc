/*
 * Checks the edit distance, the walk from a root to a command, and the suggestions for refused
 * words. The walk and suggestion tests share one constexpr command tree, so a change to its names,
 * flags or child order can alter what both expect.
 */
#include "cli/resolve.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(EditDistanceTest, CountsInsertionsDeletionsAndSubstitutions) {
  EXPECT_EQ(editDistance("", ""), 0u);
  EXPECT_EQ(editDistance("add", ""), 3u);
  EXPECT_EQ(editDistance("", "add"), 3u);
  EXPECT_EQ(editDistance("ad", "add"), 1u);
  EXPECT_EQ(editDistance("lst", "list"), 1u);
  // Swapping two neighbouring bytes is no single edit: it costs two, which just reaches the
  // suggestion limit.
  EXPECT_EQ(editDistance("completoin", "completion"), 2u);
  EXPECT_EQ(editDistance("hepl", "help"), 2u);
  EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
}

// A small tree shaped like the program's: a root with to-do commands, a
// help command and a command with a child.
base::Status noop(const ParsedLine&) { return base::Status::OK(); }
// Declared on add alone, so a "-t" ahead of the command name is read against a root that has no
// such flag.
constexpr Flag kTitle[] = {{.name = "title", .shorthand = 't', .usage = "Title"}};
constexpr Command kAdd{.use = "add", .handler = noop, .flags = kTitle};
constexpr Command kList{.use = "list", .handler = noop};
constexpr Command kComplete{.use = "complete", .handler = noop};
constexpr Command kHelp{.use = "help [command]", .handler = noop, .isHelp = true};
constexpr Command kBash{.use = "bash", .handler = noop};
constexpr const Command* kShells[] = {&kBash};
constexpr Command kCompletion{.use = "completion", .children = kShells};
constexpr const Command* kChildren[] = {&kAdd, &kList, &kComplete, &kHelp, &kCompletion};
// argRule stays at its default; the refusal test passes only if that is kAny.
constexpr Command kRoot{.use = "prog", .children = kChildren};

TEST(ResolveTest, SkipsFlagValuesAndTakesOutTheName) {
  // The root has no flags, yet "-t" and "-h" there still take the next argument as a value, so "-h
  // add" stays at the root. In "list list" the second word is left over, as list has no children.
  const struct {
    std::vector<std::string_view> args;
    std::string_view reached;
    std::vector<std::string_view> left;
  } cases[] = {
      {{"add", "-t", "x"}, "add", {"-t", "x"}},
      {{"-t", "Milk", "add", "-d", "Shop"}, "add", {"-t", "Milk", "-d", "Shop"}},
      {{"add", "-t", "list"}, "add", {"-t", "list"}},
      {{"-h", "add"}, "prog", {"-h", "add"}},
      {{"--", "add"}, "prog", {"--", "add"}},
      {{"completion", "bash", "extra"}, "bash", {"extra"}},
      {{"list", "list"}, "list", {"list"}},
      {{}, "prog", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Resolution r = resolve(kRoot, c.args);
    EXPECT_EQ(r.unknownWord, "");
    EXPECT_EQ(r.path.back()->name(), c.reached);
    EXPECT_EQ(r.args, c.left);
  }
}

TEST(ResolveTest, RootRefusesAnUnknownWordWithSuggestions) {
  // "foo" is skipped as the value of "-h", which makes "bar" the first word.
  EXPECT_EQ(resolve(kRoot, std::vector<std::string_view>{"-h", "foo", "bar"}).unknownWord, "bar");
  // The completion request is recognised before resolution, never by it.
  EXPECT_EQ(resolve(kRoot, std::vector<std::string_view>{"__complete"}).unknownWord, "__complete");
  // resolve matches case exactly, so it would refuse "ADD", while suggestions compare in lower
  // case.
  EXPECT_EQ(unknownCommandError(kRoot, "ADD").text(),
            "unknown command \"ADD\" for \"prog\"\n\nDid you mean this?\n\tadd\n");
}

TEST(SuggestTest, ByDistanceOrPrefixAmongAvailableCommands) {
  // Blocks follow child order, not closeness. "hepl" is two edits from "help" and is still left
  // out, whereas "delete" is simply too far, four edits from "complete".
  const struct {
    const char* word;
    const char* block;
  } cases[] = {
      {"ad", "\n\nDid you mean this?\n\tadd\n"},
      {"Add", "\n\nDid you mean this?\n\tadd\n"},
      {"lists", "\n\nDid you mean this?\n\tlist\n"},
      {"comp", "\n\nDid you mean this?\n\tcomplete\n\tcompletion\n"},
      {"hepl", ""},       // the help command is never suggested
      {"__complet", ""},  // nor the completion request
      {"delete", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(suggestCommands(kRoot, c.word), c.block) << c.word;
}

}  // namespace
}  // namespace cli
