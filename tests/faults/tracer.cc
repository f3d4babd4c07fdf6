#include "tests/faults/tracer.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace tests {

namespace {

// The files SQLite may make beside the database, and the directory itself,
// which it opens to sync after creating the journal.
std::vector<std::string> watchedPaths(const std::string& home) {
  const std::string dir = home + "/.bexil";
  const std::string db = dir + "/todos.db";
  return {dir, db, db + "-journal", db + "-wal", db + "-shm"};
}

// A call's text without what differs between runs or is only filled in
// when the call succeeds: data written or read, output structures,
// addresses, descriptor numbers. Paths stay, so that calls on different
// files never look alike.
std::string signature(const std::string& text) {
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
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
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

// The calls of a trace written with -f -o: "PID name(args) = result" lines,
// with signal and exit lines ("--- …", "+++ …") left out, and `home` shown
// as "~" so that runs in different homes compare. `killed` tells whether the
// trace ends with the process killed by SIGKILL.
std::vector<Call> parseTrace(const std::string& path, const std::string& home, bool* killed) {
  std::vector<Call> calls;
  std::ifstream in(path);
  *killed = false;
  for (std::string line; std::getline(in, line);) {
    size_t at = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    while (at < line.size() && line[at] == ' ') ++at;
    if (line.compare(at, 3, "+++") == 0 && line.find("killed by SIGKILL") != std::string::npos)
      *killed = true;
    const size_t open = line.find('(', at);
    if (open == std::string::npos || open == at) continue;
    std::string name = line.substr(at, open - at);
    bool identifier = true;
    for (char c : name)
      identifier = identifier && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!identifier) continue;
    int occurrence = 1;
    for (const Call& earlier : calls) occurrence += earlier.name == name ? 1 : 0;
    std::string text = line.substr(at);
    for (size_t found = text.find(home); found != std::string::npos;
         found = text.find(home, found + 1))
      text.replace(found, home.size(), "~");
    calls.push_back({name, occurrence, text});
  }
  return calls;
}

std::string tracerBinary() {
  const std::string path = BEXIL_STRACE;
  return path.find("NOTFOUND") == std::string::npos ? path : "";
}

}  // namespace

std::string tracerProblem() {
  const std::string binary = tracerBinary();
  if (binary.empty()) return "strace was not found when the tests were configured";
  RunOptions options;
  options.binary = binary;
  const RunResult run = runBexil({"-f", "-qq", "-o", "/dev/null", "/bin/true"}, options);
  if (run.status != 0 || !run.err.empty())
    return "strace cannot trace here (status " + std::to_string(run.status) + "): " + run.err;
  return "";
}

TracedRun runTraced(const std::string& home, const std::vector<std::string>& args,
                    const Fault* fault, const Call* expected) {
  const std::string traceFile = home + "/trace";
  std::vector<std::string> words = {"-f", "-qq", "-y", "-o", traceFile};
  for (const std::string& path : watchedPaths(home)) {
    words.push_back("-P");
    words.push_back(path);
  }
  if (fault != nullptr) {
    // The kernel filter spares the tracer every other call; a kill, though,
    // is only delivered at the call's entry without it.
    if (!fault->error.empty()) words.push_back("--seccomp-bpf");
    words.push_back("-e");
    words.push_back("trace=" + fault->name);
    words.push_back("-e");
    words.push_back("inject=" + fault->name + ":" +
                    (fault->error.empty() ? "signal=SIGKILL" : "error=" + fault->error) +
                    ":when=" + std::to_string(fault->occurrence));
  }
  words.push_back(bexilBinary());
  words.insert(words.end(), args.begin(), args.end());

  RunOptions options;
  options.binary = tracerBinary();
  options.env = {"HOME=" + home};
  TracedRun run;
  run.result = runBexil(words, options);
  bool killed = false;
  run.calls = parseTrace(traceFile, home, &killed);
  if (fault == nullptr) return run;

  const size_t at = static_cast<size_t>(fault->occurrence - 1);
  if (at >= run.calls.size()) {
    run.problem = "the run made no such call";
    return run;
  }
  const Call& hit = run.calls[at];
  if (expected != nullptr && !signature(expected->text).starts_with(signature(hit.text))) {
    run.problem = "the disturbed call was " + hit.text;
  } else if (fault->error.empty() ? !killed || at + 1 != run.calls.size()
                                  : hit.text.find("(INJECTED)") == std::string::npos) {
    run.problem = "the tracer did not disturb " + hit.text;
  }
  return run;
}

}  // namespace tests
