#include "cli/complete_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "cli/parsed_line.h"

namespace cli {
namespace {

base::Status noop(const ParsedLine&) { return base::Status::OK(); }
constexpr Flag kTitle[] = {{.name = "title", .shorthand = 't', .usage = "Title"}};
constexpr Command kAdd{.use = "add", .handler = noop, .flags = kTitle};
constexpr Command kBash{.use = "bash", .handler = noop};
constexpr const Command* kShells[] = {&kBash};
constexpr Command kCompletion{.use = "completion", .children = kShells};
constexpr const Command* kChildren[] = {&kAdd, &kCompletion};
constexpr Command kRoot{.use = "prog", .children = kChildren};

// The request is the root's first word as resolution finds it: flags and
// their values before it stay among its words, and anywhere else its name
// is an ordinary word.
TEST(FindRequestTest, TakesTheRootsFirstWordOnly) {
  const struct {
    std::vector<std::string_view> args;
    std::optional<std::vector<std::string_view>> words;  // nullopt: no request
  } cases[] = {
      {{"__complete", "add", ""}, {{"add", ""}}},
      {{"__completeNoDesc"}, {{}}},
      {{"-x", "v", "__complete", "add", "-"}, {{"-x", "v", "add", "-"}}},
      {{"--title=x", "__complete", "__complete"}, {{"--title=x", "__complete"}}},
      {{"-h", "__complete", "add"}, std::nullopt},  // -h takes the name as its value
      {{"--", "__complete"}, std::nullopt},
      {{"completion", "__complete"}, std::nullopt},
      {{"add", "__complete"}, std::nullopt},
      {{"__Complete"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const std::optional<Resolution> r = findRequest(kRoot, c.args);
    ASSERT_EQ(r.has_value(), c.words.has_value());
    if (!r) continue;
    EXPECT_EQ(r->path, (std::vector<const Command*>{&kRoot, &kRequestCommand}));
    EXPECT_EQ(r->args, *c.words);
  }
}

}  // namespace
}  // namespace cli
