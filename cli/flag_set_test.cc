#include "cli/flag_set.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(FlagUsageTest, AlignsUsageTextsAfterTheWidestName) {
  static constexpr Flag kFlags[] = {
      {.name = "title", .shorthand = 't', .usage = "Title of the todo"},
      {.name = "description", .shorthand = 'd', .usage = "Description of the todo"},
      {.name = "id", .shorthand = 'i', .usage = "ID", .kind = FlagKind::kInt},
  };
  static constexpr Command kAdd{.use = "add", .flags = kFlags};
  EXPECT_EQ(usageBlock(kAdd, HelpFlag::kIncluded),
            "  -d, --description string   Description of the todo\n"
            "  -h, --help                 help for add\n"
            "  -i, --id int               ID\n"
            "  -t, --title string         Title of the todo\n");
  static constexpr Flag kOther[] = {
      {.name = "no-descriptions",
       .usage = "disable completion descriptions",
       .kind = FlagKind::kBool},
      {.name = "name", .usage = "the `NAME` to use\nsecond line"},
  };
  static constexpr Command kBash{.use = "bash", .flags = kOther};
  EXPECT_EQ(usageBlock(kBash, HelpFlag::kIncluded),
            "  -h, --help              help for bash\n"
            "      --name NAME         the NAME to use\n"
            "                          second line\n"
            "      --no-descriptions   disable completion descriptions\n");
  static constexpr Command kBare{.use = "bare"};
  EXPECT_EQ(usageBlock(kBare, HelpFlag::kNotYetAdded), "");
}

}  // namespace
}  // namespace cli
