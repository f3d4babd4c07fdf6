#include "cli/flags.h"

#include <algorithm>

#include "base/quote.h"
#include "cli/value_syntax.h"

namespace cli {
namespace {

// Spaces between the widest name part of a usage block and the usage texts.
constexpr size_t kUsageGap = 3;

}  // namespace

std::string Flag::names() const {
  if (shorthand == 0) return "--" + name;
  return std::string("-") + shorthand + ", --" + name;
}

Flag& FlagSet::add(Flag flag) {
  flags_.push_back(std::move(flag));
  return flags_.back();
}

Flag& FlagSet::addString(std::string name, char shorthand, std::string* storage,
                         std::string defaultValue, std::string usage) {
  *storage = defaultValue;
  return add({.name = std::move(name),
              .shorthand = shorthand,
              .usage = std::move(usage),
              .kind = FlagKind::kString,
              .stringValue = storage,
              .defaultText = std::move(defaultValue)});
}

Flag& FlagSet::addInt(std::string name, char shorthand, int64_t* storage, int64_t defaultValue,
                      std::string usage) {
  *storage = defaultValue;
  return add({.name = std::move(name),
              .shorthand = shorthand,
              .usage = std::move(usage),
              .kind = FlagKind::kInt,
              .intValue = storage,
              .defaultText = std::to_string(defaultValue)});
}

Flag& FlagSet::addOwnBool(std::string name, char shorthand, std::string usage) {
  Flag& flag = add({.name = std::move(name),
                    .shorthand = shorthand,
                    .usage = std::move(usage),
                    .kind = FlagKind::kBool,
                    .defaultText = "false"});
  flag.boolValue = &flag.ownValue;
  return flag;
}

Flag* FlagSet::find(std::string_view name) {
  for (Flag& f : flags_)
    if (f.name == name) return &f;
  return nullptr;
}

const Flag* FlagSet::find(std::string_view name) const {
  return const_cast<FlagSet*>(this)->find(name);
}

Flag* FlagSet::findShorthand(char shorthand) {
  if (shorthand == 0) return nullptr;
  for (Flag& f : flags_)
    if (f.shorthand == shorthand) return &f;
  return nullptr;
}

const Flag* FlagSet::findShorthand(char shorthand) const {
  return const_cast<FlagSet*>(this)->findShorthand(shorthand);
}

std::vector<const Flag*> FlagSet::sorted() const {
  std::vector<const Flag*> out;
  out.reserve(flags_.size());
  for (const Flag& f : flags_) out.push_back(&f);
  std::sort(out.begin(), out.end(), [](const Flag* a, const Flag* b) { return a->name < b->name; });
  return out;
}

base::Status FlagSet::store(Flag& flag, std::string_view value) {
  base::Status converted;
  switch (flag.kind) {
    case FlagKind::kString:
      *flag.stringValue = std::string(value);
      break;
    case FlagKind::kInt: {
      int64_t n = 0;
      converted = parseInteger(value, &n);
      if (converted.ok()) *flag.intValue = n;
      break;
    }
    case FlagKind::kBool: {
      bool b = false;
      converted = parseBoolean(value, &b);
      if (converted.ok()) *flag.boolValue = b;
      break;
    }
  }
  if (!converted.ok())
    return base::Status::Error("invalid argument " + base::quote(value) + " for " +
                               base::quote(flag.names()) + " flag: " + converted.text());
  flag.given = true;
  return base::Status::OK();
}

base::Status FlagSet::parseLong(const std::vector<std::string>& args, size_t* i) {
  const std::string& arg = args[*i];
  std::string_view rest = std::string_view(arg).substr(2);
  if (rest.starts_with('-') || rest.starts_with('='))
    return base::Status::Error("bad flag syntax: " + arg);
  const size_t eq = rest.find('=');
  std::string_view name = rest.substr(0, eq);
  Flag* flag = find(name);
  if (flag == nullptr) return base::Status::Error("unknown flag: --" + std::string(name));
  if (eq != std::string_view::npos) return store(*flag, rest.substr(eq + 1));
  if (flag->takesNoValue()) return store(*flag, "true");
  if (*i + 1 < args.size()) return store(*flag, args[++*i]);
  return base::Status::Error("flag needs an argument: " + arg);
}

base::Status FlagSet::parseShortGroup(const std::vector<std::string>& args, size_t* i) {
  std::string_view group = std::string_view(args[*i]).substr(1);
  while (!group.empty()) {
    // Test runners pass flags of the form -test.NAME to any program they
    // start; they are accepted and ignored.
    if (group.starts_with("test.")) return base::Status::OK();
    const char c = group[0];
    Flag* flag = findShorthand(c);
    if (flag == nullptr)
      return base::Status::Error(
          "unknown shorthand flag: " + base::quoteByte(static_cast<unsigned char>(c)) + " in -" +
          std::string(group));
    if (group.size() > 2 && group[1] == '=') return store(*flag, group.substr(2));
    if (flag->takesNoValue()) {
      if (base::Status s = store(*flag, "true"); !s.ok()) return s;
      group.remove_prefix(1);
      continue;
    }
    if (group.size() > 1) return store(*flag, group.substr(1));
    if (*i + 1 < args.size()) return store(*flag, args[++*i]);
    return base::Status::Error(
        "flag needs an argument: " + base::quoteByte(static_cast<unsigned char>(c)) + " in -" +
        std::string(group));
  }
  return base::Status::OK();
}

base::Status FlagSet::parse(const std::vector<std::string>& args) {
  args_.clear();
  endedAtDoubleDash_ = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      args_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      args_.insert(args_.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      endedAtDoubleDash_ = true;
      return base::Status::OK();
    }
    base::Status s = arg[1] == '-' ? parseLong(args, &i) : parseShortGroup(args, &i);
    if (!s.ok()) return s;
  }
  return base::Status::OK();
}

std::string FlagSet::usageBlock() const {
  std::vector<const Flag*> flags = sorted();
  std::vector<std::string> names;
  std::vector<std::string> usages;
  size_t width = 0;
  for (const Flag* f : flags) {
    // Long names line up whether or not a shorthand stands before them.
    std::string name = (f->shorthand != 0 ? "  " : "      ") + f->names();
    // A back-quoted word in the usage text names the value; otherwise the
    // kind's name does, except for booleans, which take none.
    std::string usage = f->usage;
    std::string valueName;
    const size_t open = usage.find('`');
    const size_t close = open == std::string::npos ? open : usage.find('`', open + 1);
    if (close != std::string::npos) {
      valueName = usage.substr(open + 1, close - open - 1);
      usage = usage.substr(0, open) + valueName + usage.substr(close + 1);
    } else if (f->kind == FlagKind::kString) {
      valueName = "string";
    } else if (f->kind == FlagKind::kInt) {
      valueName = "int";
    }
    if (!valueName.empty()) name += " " + valueName;
    if (f->defaultText != (f->kind == FlagKind::kString ? ""
                           : f->kind == FlagKind::kInt  ? "0"
                                                        : "false")) {
      usage += f->kind == FlagKind::kString ? " (default " + base::quote(f->defaultText) + ")"
                                            : " (default " + f->defaultText + ")";
    }
    width = std::max(width, name.size());
    names.push_back(std::move(name));
    usages.push_back(std::move(usage));
  }
  std::string block;
  const size_t column = width + kUsageGap;
  const std::string indent(column, ' ');
  for (size_t k = 0; k < names.size(); ++k) {
    block += names[k];
    block.append(column - names[k].size(), ' ');
    for (char c : usages[k]) {
      block += c;
      if (c == '\n') block += indent;
    }
    block += '\n';
  }
  return block;
}

ArgRole classifyForLookup(const FlagSet& flags, std::string_view arg) {
  if (arg == "--") return ArgRole::kEnd;
  const bool hasEq = arg.find('=') != std::string_view::npos;
  if (arg.starts_with("--") && !hasEq) {
    const Flag* f = flags.find(arg.substr(2));
    return f != nullptr && f->takesNoValue() ? ArgRole::kSkip : ArgRole::kFlagAndValue;
  }
  if (arg.size() == 2 && arg[0] == '-' && !hasEq) {
    const Flag* f = flags.findShorthand(arg[1]);
    return f != nullptr && f->takesNoValue() ? ArgRole::kSkip : ArgRole::kFlagAndValue;
  }
  if (!arg.empty() && arg[0] != '-') return ArgRole::kWord;
  return ArgRole::kSkip;
}

}  // namespace cli
