#include "tests/support/strace_log.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace tests {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool isIdentifier(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  });
}

// The value of `field=` in a call's text, up to the next "," or "}".
std::string fieldValue(const std::string& text, const std::string& field) {
  const size_t at = text.find(field + "=");
  if (at == std::string::npos) return "";
  const size_t begin = at + field.size() + 1;
  return text.substr(begin, text.find_first_of(",}", begin) - begin);
}

}  // namespace

TraceLog parseTraceLog(const std::string& log, const std::string& home) {
  TraceLog parsed;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    size_t at = 0;
    while (at < line.size() && isDigit(line[at])) ++at;
    while (at < line.size() && line[at] == ' ') ++at;
    if (line.compare(at, 3, "+++") == 0 && line.find("killed by SIGKILL") != std::string::npos)
      parsed.killed = true;
    const size_t open = line.find('(', at);
    if (open == std::string::npos) continue;
    const std::string name = line.substr(at, open - at);
    if (!isIdentifier(name)) continue;
    int occurrence = 1;
    for (const Call& earlier : parsed.calls) occurrence += earlier.name == name ? 1 : 0;
    std::string text = line.substr(at);
    for (size_t found = text.find(home); found != std::string::npos;
         found = text.find(home, found + 1))
      text.replace(found, home.size(), "~");
    parsed.calls.push_back({name, occurrence, text});
  }
  return parsed;
}

std::string callSignature(const std::string& text) {
  // A call whose process was killed at its entry shows only its first
  // arguments: "name(3<path>, F_GETLK <unfinished ...>) = ?".
  size_t end = text.find(" <unfinished ...>");
  if (end == std::string::npos) end = text.rfind(" = ");
  const std::string call = text.substr(0, end);
  // The quoted strings of reads and writes are data, which holds random
  // bytes (the journal's salt); those of the other calls are paths.
  const bool movesData = call.find("read") < call.find('(') || call.find("write") < call.find('(');
  std::string shape;
  for (size_t i = 0; i < call.size(); ++i) {
    const char c = call[i];
    if (c == '"' && (movesData || call.compare(i, 3, "\"~/") != 0)) {
      // A quoted string with escapes, maybe followed by "..." when cut.
      for (++i; i < call.size() && call[i] != '"'; ++i) {
        if (call[i] == '\\') ++i;
      }
      while (i + 1 < call.size() && call[i + 1] == '.') ++i;
      shape += '_';
    } else if (c == '{') {
      for (int depth = 1; depth > 0 && ++i < call.size();)
        depth += call[i] == '{' ? 1 : call[i] == '}' ? -1 : 0;
      shape += '_';
    } else if (c == '0' && i + 1 < call.size() && call[i + 1] == 'x') {
      i = call.find_first_not_of("0123456789abcdef", i + 2) - 1;
      shape += '_';
    } else if (isDigit(c)) {
      // A number before "<path>" is a descriptor, which the tracer's own
      // files may shift; any other number stays.
      const size_t after = std::min(call.find_first_not_of("0123456789", i), call.size());
      if (after == call.size() || call[after] != '<') shape.append(call, i, after - i);
      i = after - 1;
    } else {
      shape += c;
    }
  }
  while (!shape.empty() && (shape.back() == ' ' || shape.back() == ',')) shape.pop_back();
  return shape;
}

bool isInjected(const Call& call) { return call.text.find("(INJECTED)") != std::string::npos; }

bool isOnPath(const Call& call, const std::string& path) {
  return call.text.find("<" + path + ">") != std::string::npos ||
         call.text.find("\"" + path + "\"") != std::string::npos;
}

std::optional<LockRequest> lockRequest(const Call& call) {
  if (call.name != "fcntl" && call.name != "fcntl64") return std::nullopt;
  const std::string type = fieldValue(call.text, "l_type");
  const std::string start = fieldValue(call.text, "l_start");
  if (type.empty() || start.empty() || !std::all_of(start.begin(), start.end(), isDigit))
    return std::nullopt;
  return LockRequest{type, std::stoll(start)};
}

}  // namespace tests
