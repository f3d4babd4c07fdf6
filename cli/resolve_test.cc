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
  EXPECT_EQ(editDistance("completoin", "completion"), 2u);
  EXPECT_EQ(editDistance("hepl", "help"), 2u);
  EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
}

// A small tree shaped like the program's: a root with to-do commands, a
// help command and a hidden one.
struct Tree {
  std::string title;
  Command root, add, list, complete, help, hidden, completion, bash;
  static base::Status noop(Command&, const std::vector<std::string>&) { return base::Status::OK(); }
  Tree() {
    root.use = "prog";
    for (auto [c, use] : {std::pair{&add, "add"},
                          {&list, "list"},
                          {&complete, "complete"},
                          {&help, "help [command]"},
                          {&hidden, "__hidden"},
                          {&bash, "bash"}}) {
      c->use = use;
      c->handler = noop;
    }
    hidden.hidden = true;
    help.role = CommandRole::kHelp;
    completion.use = "completion";
    add.flags.addString("title", 't', &title, "", "Title");
    for (Command* c : {&add, &list, &complete, &help, &hidden, &completion}) root.addChild(c);
    completion.addChild(&bash);
  }
};

TEST(FindCommandTest, SkipsFlagValuesAndTakesOutTheName) {
  const struct {
    std::vector<std::string> args;
    const char* reached;
    std::vector<std::string> left;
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
    Tree t;
    Resolution r = findCommand(t.root, c.args);
    EXPECT_TRUE(r.error.ok()) << r.error.text();
    EXPECT_EQ(r.command->name(), c.reached);
    EXPECT_EQ(r.args, c.left);
  }
}

TEST(FindCommandTest, RootRefusesAnUnknownWordWithSuggestions) {
  Tree t;
  EXPECT_EQ(findCommand(t.root, {"-h", "foo", "bar"}).error.text(),
            "unknown command \"bar\" for \"prog\"");
  EXPECT_EQ(findCommand(t.root, {"ADD"}).error.text(),
            "unknown command \"ADD\" for \"prog\"\n\nDid you mean this?\n\tadd\n");
}

TEST(SuggestTest, ByDistanceOrPrefixAmongAvailableCommands) {
  Tree t;
  const struct {
    const char* word;
    const char* block;
  } cases[] = {
      {"ad", "\n\nDid you mean this?\n\tadd\n"},
      {"Add", "\n\nDid you mean this?\n\tadd\n"},
      {"lists", "\n\nDid you mean this?\n\tlist\n"},
      {"comp", "\n\nDid you mean this?\n\tcomplete\n\tcompletion\n"},
      {"hepl", ""},     // the help command is never suggested
      {"__hidde", ""},  // nor a hidden one
      {"delete", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(suggestCommands(t.root, c.word), c.block) << c.word;
}

}  // namespace
}  // namespace cli
