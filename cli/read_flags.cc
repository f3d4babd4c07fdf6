#include "cli/read_flags.h"

#include <string>

#include "base/quote.h"
#include "cli/flag_set.h"
#include "cli/value_syntax.h"

namespace cli {
namespace {

// One reading of an argument list: the cursor over the arguments and what
// has been found so far.
class Reader {
 public:
  Reader(const Command& command, std::span<const std::string_view> args, FlagReading how)
      : command_(command), args_(args), how_(how) {}

  FlagReadout read() {
    for (; i_ < args_.size() && out_.error.ok(); ++i_) {
      const std::string_view arg = args_[i_];
      if (arg == "--") {
        out_.endedAtDoubleDash = true;
        if (how_ == FlagReading::kParse)
          for (size_t k = i_ + 1; k < args_.size(); ++k) out_.positionals.push_back(k);
        break;
      }
      if (arg.size() < 2 || arg[0] != '-') {
        // The empty argument and a lone "-" are arguments, but never words.
        if (how_ == FlagReading::kParse || (!arg.empty() && arg[0] != '-'))
          out_.positionals.push_back(i_);
      } else if (how_ == FlagReading::kLookup) {
        passOverFlag(arg);
      } else if (arg[1] == '-') {
        parseLong(arg);
      } else {
        parseShortGroup(arg.substr(1));
      }
    }
    return std::move(out_);
  }

 private:
  // Command lookup's rule: a flag written alone ("--name", or "-n" of two
  // bytes) that is not a known boolean takes the next argument as its
  // value; anything else stands alone.
  void passOverFlag(std::string_view arg) {
    if (arg.find('=') != std::string_view::npos) return;
    const Flag* flag = nullptr;
    if (arg[1] == '-')
      flag = findFlag(command_, arg.substr(2), HelpFlag::kNotYetAdded);
    else if (arg.size() == 2)
      flag = findShorthand(command_, arg[1], HelpFlag::kNotYetAdded);
    else
      return;
    if (flag == nullptr || !flag->takesNoValue()) ++i_;
  }

  void fail(std::string text) { out_.error = base::Status::Error(std::move(text)); }

  // The argument after the current one, taken as a value; false when none.
  bool takeNext(std::string_view* value) {
    if (i_ + 1 >= args_.size()) return false;
    *value = args_[++i_];
    return true;
  }

  void store(const Flag& flag, std::string_view value) {
    GivenFlag given{.flag = &flag, .text = value, .number = 0, .truth = false};
    base::Status converted;
    if (flag.kind == FlagKind::kInt) converted = parseInteger(value, &given.number);
    if (flag.kind == FlagKind::kBool) converted = parseBoolean(value, &given.truth);
    if (!converted.ok())
      return fail("invalid argument " + base::quote(value) + " for " + base::quote(flag.names()) +
                  " flag: " + converted.text());
    out_.given.push_back(given);
  }

  void parseLong(std::string_view arg) {
    const std::string_view rest = arg.substr(2);
    if (rest.starts_with('-') || rest.starts_with('='))
      return fail("bad flag syntax: " + std::string(arg));
    const size_t eq = rest.find('=');
    const std::string_view name = rest.substr(0, eq);
    const Flag* flag = findFlag(command_, name, HelpFlag::kIncluded);
    if (flag == nullptr) return fail("unknown flag: --" + std::string(name));
    std::string_view value;
    if (eq != std::string_view::npos)
      value = rest.substr(eq + 1);
    else if (flag->takesNoValue())
      value = "true";
    else if (!takeNext(&value))
      return fail("flag needs an argument: " + std::string(arg));
    store(*flag, value);
  }

  void parseShortGroup(std::string_view group) {
    while (!group.empty() && out_.error.ok()) {
      // Test runners pass flags of the form -test.NAME to any program they
      // start; they are accepted and ignored.
      if (group.starts_with("test.")) return;
      const char c = group[0];
      const std::string letterIn =
          base::quoteByte(static_cast<unsigned char>(c)) + " in -" + std::string(group);
      const Flag* flag = findShorthand(command_, c, HelpFlag::kIncluded);
      if (flag == nullptr) return fail("unknown shorthand flag: " + letterIn);
      std::string_view value;
      if (group.size() > 2 && group[1] == '=') return store(*flag, group.substr(2));
      if (flag->takesNoValue()) {
        store(*flag, "true");
        group.remove_prefix(1);
        continue;
      }
      if (group.size() > 1) return store(*flag, group.substr(1));
      if (!takeNext(&value)) return fail("flag needs an argument: " + letterIn);
      return store(*flag, value);
    }
  }

  const Command& command_;
  std::span<const std::string_view> args_;
  FlagReading how_;
  size_t i_ = 0;
  FlagReadout out_;
};

}  // namespace

FlagReadout readFlags(const Command& command, std::span<const std::string_view> args,
                      FlagReading how) {
  return Reader(command, args, how).read();
}

}  // namespace cli
