#include "cli/flags.h"

namespace cli {

constexpr Flag kHelpFlag{
    .name = "help", .shorthand = 'h', .usage = "help for ", .kind = FlagKind::kBool};

std::string Flag::names() const {
  std::string text;
  if (shorthand != 0) text.append("-").append(1, shorthand).append(", ");
  return text.append("--").append(name);
}

}  // namespace cli
