/*
 * Turns recorded operations into lines of text and back. A line holds the kind's word, then a
 * number, hexadecimal bytes and a path, as far as the kind has them. formatOp and parseLine share
 * kWords and the three predicates, so writing and reading agree on which fields a kind has. Both
 * must also keep the same field order.
 */
#include "tests/robustness/power_cut_log.h"

#include <array>
#include <charconv>
#include <utility>

namespace tests {

namespace {

using Kind = FileOp::Kind;

// The word that starts each kind's line. Paths come last on a line, so that
// they may hold spaces; bytes are written in hexadecimal.
constexpr std::array<std::pair<Kind, std::string_view>, 8> kWords = {{
    {Kind::kCreate, "create"},
    {Kind::kWrite, "write"},
    {Kind::kTruncate, "truncate"},
    {Kind::kSync, "sync"},
    {Kind::kDirSync, "dirsync"},
    {Kind::kDelete, "delete"},
    {Kind::kPrint, "print"},
    {Kind::kExec, "exec"},
}};

bool hasNumber(Kind kind) {
  return kind == Kind::kWrite || kind == Kind::kTruncate || kind == Kind::kPrint ||
         kind == Kind::kExec;
}
bool hasBytes(Kind kind) {
  return kind == Kind::kWrite || kind == Kind::kPrint || kind == Kind::kExec;
}
bool hasPath(Kind kind) { return kind != Kind::kPrint && kind != Kind::kExec; }

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) {
    // Where char is signed, a byte such as 0xe9 would be negative and index outside kDigits; as
    // unsigned it gives 14 and 9, "e9".
    const auto c = static_cast<unsigned char>(byte);
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

bool unhex(std::string_view text, std::string* bytes) {
  if (text.size() % 2 != 0) return false;
  bytes->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    // from_chars stops at the first character that is no hex digit: "4g" yields 4 but ends one
    // short, so the pair is refused.
    if (ec != std::errc() || end != text.data() + i + 2) return false;
    *bytes += static_cast<char>(value);
  }
  return true;
}

// Splits off the text before the next space (all of `rest` when none).
std::string_view nextField(std::string_view* rest) {
  const size_t space = rest->find(' ');
  std::string_view field = rest->substr(0, space);
  // With no space left, npos + 1 would wrap to 0 and leave the field unconsumed. An empty field is
  // valid: in "write 0  /a" the two spaces enclose zero bytes.
  rest->remove_prefix(space == std::string_view::npos ? rest->size() : space + 1);
  return field;
}

bool parseLine(std::string_view line, FileOp* op) {
  const std::string_view word = nextField(&line);
  bool known = false;
  for (const auto& [kind, name] : kWords) {
    if (name == word) {
      op->kind = kind;
      known = true;
    }
  }
  if (!known) return false;
  if (hasNumber(op->kind)) {
    const std::string_view number = nextField(&line);
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), op->offset);
    if (ec != std::errc() || end != number.data() + number.size()) return false;
  }
  if (hasBytes(op->kind) && !unhex(nextField(&line), &op->bytes)) return false;
  if (hasPath(op->kind)) {
    op->path = std::string(line);
    return !op->path.empty();
  }
  // Without a path, leftover text makes the line invalid.
  return line.empty();
}

}  // namespace

std::string formatOp(const FileOp& op) {
  std::string line;
  for (const auto& [kind, name] : kWords) {
    if (kind == op.kind) line = name;
  }
  if (hasNumber(op.kind)) line += " " + std::to_string(op.offset);
  if (hasBytes(op.kind)) line += " " + hex(op.bytes);
  if (hasPath(op.kind)) line += " " + op.path;
  return line + "\n";
}

// `*error` is untouched on success, even for an empty log, so the caller must pass it in empty to
// tell the outcomes apart.
std::vector<FileOp> parseLog(std::string_view log, std::string* error) {
  std::vector<FileOp> ops;
  while (!log.empty()) {
    const size_t newline = log.find('\n');
    if (newline == std::string_view::npos) {
      *error = "the log ends inside a line";
      return ops;
    }
    // A fresh object each time keeps fields that this kind lacks at their defaults.
    FileOp op;
    if (!parseLine(log.substr(0, newline), &op)) {
      *error = "not a log line: " + std::string(log.substr(0, std::min<size_t>(newline, 80)));
      return ops;
    }
    ops.push_back(std::move(op));
    log.remove_prefix(newline + 1);
  }
  return ops;
}

}  // namespace tests
