#ifndef BEXIL_TESTS_SUPPORT_STRACE_LOG_H_
#define BEXIL_TESTS_SUPPORT_STRACE_LOG_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The log that the system-call tracer strace writes with -f -y -o FILE, read
// here and nowhere else: one call per line, "PID name(arguments) = result",
// descriptors shown with their paths ("3</home/u/.bexil/todos.db>"), a call
// the tracer failed on purpose marked "(INJECTED)", one whose process was
// killed at its entry ending in "<unfinished ...>", signals and exits on
// lines of their own ("--- SIGCHLD ...", "+++ killed by SIGKILL +++").

namespace tests {

// One system call in the log.
struct Call {
  std::string name;    // "pwrite64", "fcntl", …
  int occurrence = 0;  // 1 for the log's first call of this name, 2 for the next, …
  std::string text;    // as logged, without the pid, HOME shown as "~"
};

// What one log holds.
struct TraceLog {
  std::vector<Call> calls;  // in order
  bool killed = false;      // the log ends with the process killed by SIGKILL
};

// Reads the log text `log` of a run whose HOME was `home`.
TraceLog parseTraceLog(const std::string& log, const std::string& home);

// The call's text without what differs between runs or is only filled in
// when the call succeeds: data written or read, output structures,
// addresses, descriptor numbers, the result. Paths stay, so that calls on
// different files never look alike; a call cut short by a kill has a
// signature that the whole call's signature begins with.
std::string callSignature(const std::string& text);

// Whether the tracer failed the call on purpose.
bool isInjected(const Call& call);

// Whether the call works on `path` (as shown in the log, "~/.bexil/todos.db"):
// through a descriptor of that path or by the name itself.
bool isOnPath(const Call& call, const std::string& path);

// A lock request of fcntl (F_SETLK, F_SETLKW, F_GETLK): the lock's type
// ("F_RDLCK", "F_WRLCK", "F_UNLCK") and the first byte of its range.
struct LockRequest {
  std::string type;
  int64_t start = 0;
};

// The lock request of an fcntl call, or nothing for any other call.
std::optional<LockRequest> lockRequest(const Call& call);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_STRACE_LOG_H_
