#include "tests/faults/tracer.h"

#include "tests/support/files.h"

namespace tests {

namespace {

// The files SQLite may make beside the database, and the directory itself,
// which it opens to sync after creating the journal.
std::vector<std::string> watchedPaths(const std::string& home) {
  const std::string dir = home + "/.bexil";
  const std::string db = dir + "/todos.db";
  return {dir, db, db + "-journal", db + "-wal", db + "-shm"};
}

// CMake leaves a value containing NOTFOUND when its search fails; that becomes "", which
// tracerProblem reports.
std::string tracerBinary() {
  const std::string path = BEXIL_STRACE;
  return path.find("NOTFOUND") == std::string::npos ? path : "";
}

}  // namespace

std::string tracerProblem() {
  const std::string binary = tracerBinary();
  if (binary.empty()) return "strace was not found when the tests were configured";
  const RunResult run = runProgram({binary, "-f", "-qq", "-o", "/dev/null", "/bin/true"}, {});
  if (run.status != 0 || !run.err.empty())
    return "strace cannot trace here (status " + std::to_string(run.status) + "): " + run.err;
  return "";
}

TracedRun runTraced(const std::string& home, const std::vector<std::string>& args,
                    const Fault* fault, const Call* expected) {
  // The trace sits beside .bexil, outside the watched paths.
  const std::string traceFile = home + "/trace";
  std::vector<std::string> words = {tracerBinary(), "-f", "-qq", "-y", "-o", traceFile};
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
    // For fsync, occurrence 2 and EIO this gives "inject=fsync:error=EIO:when=2"; with an empty
    // error, "inject=fsync:signal=SIGKILL:when=2".
    words.push_back("inject=" + fault->name + ":" +
                    (fault->error.empty() ? "signal=SIGKILL" : "error=" + fault->error) +
                    ":when=" + std::to_string(fault->occurrence));
  }
  words.push_back(bexilBinary());
  words.insert(words.end(), args.begin(), args.end());

  RunOptions options;
  options.env = {"HOME=" + home};
  TracedRun run;
  run.result = runProgram(words, options);
  const TraceLog log = parseTraceLog(readFile(traceFile), home);
  run.calls = log.calls;
  if (fault == nullptr) return run;

  // Occurrences count from 1, so the third call is calls[2]; an occurrence of 0 wraps to a huge
  // index and is reported below as not reached.
  const size_t at = static_cast<size_t>(fault->occurrence - 1);
  if (at >= run.calls.size()) {
    run.problem = "the run made no such call";
    return run;
  }
  const Call& hit = run.calls[at];
  if (expected != nullptr && !callSignature(expected->text).starts_with(callSignature(hit.text))) {
    // A kill counts only if the log shows it and the target is the last call recorded.
    run.problem = "the disturbed call was " + hit.text;
  } else if (fault->error.empty() ? !log.killed || at + 1 != run.calls.size() : !isInjected(hit)) {
    run.problem = "the tracer did not disturb " + hit.text;
  }
  return run;
}

TracedRun traceStartUp(const std::string& home, const std::vector<std::string>& args,
                       const std::vector<std::string>& injections, bool closedInput) {
  const std::string traceFile = home + "/trace";
  // No path filter: the tracer disturbs only the calls it shows, and the
  // write to standard output is on none of the watched paths.
  std::vector<std::string> words = {tracerBinary(), "-f", "-qq", "-y", "-o", traceFile};
  for (const std::string& injection : injections) {
    words.push_back("-e");
    words.push_back("inject=" + injection);
  }
  // The shell closes the descriptor only for bexil, which then gets 0 for
  // the next file it opens.
  words.insert(words.end(),
               {"/bin/sh", "-c", std::string("exec \"$0\" \"$@\"") + (closedInput ? " <&-" : ""),
                bexilBinary()});
  words.insert(words.end(), args.begin(), args.end());
  RunOptions options;
  options.env = {"HOME=" + home};
  TracedRun run;
  run.result = runProgram(words, options);
  for (const Call& call : parseTraceLog(readFile(traceFile), home).calls)
    if (isOnPath(call, "~") || isOnPath(call, "~/.bexil")) run.calls.push_back(call);
  return run;
}

}  // namespace tests
