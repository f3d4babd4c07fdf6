#ifndef BEXIL_TESTS_FAULTS_TRACER_H_
#define BEXIL_TESTS_FAULTS_TRACER_H_

#include <string>
#include <vector>

#include "tests/support/run.h"
#include "tests/support/strace_log.h"

// bexil run under a system-call tracer that watches only the data directory
// and the files SQLite keeps in it. A clean run lists the calls made on
// them; a disturbed run fails exactly one of those calls with an error
// number, or kills the process with SIGKILL as it enters the call.

namespace tests {

// The disturbance of one run: the `occurrence`-th call named `name` fails
// with `error` (an errno name such as "EIO"), or with `error` empty the
// process is killed as it enters that call.
struct Fault {
  std::string name;
  int occurrence = 0;
  std::string error;
};

// What a traced run showed.
struct TracedRun {
  RunResult result;
  // A clean run: every call on the watched paths, in order. A disturbed
  // run: the calls named like the fault's.
  std::vector<Call> calls;
  std::string problem;  // why the tracer did not do what was asked; "" when it did
};

// "" when the tracer is installed and may trace here, else why not.
std::string tracerProblem();

// Runs bexil with `args` and HOME=`home` (a path without symbolic links)
// under the tracer, disturbed by `fault` when it is not null. For a
// disturbed run, `problem` says so when the call was not reached or turned
// out to be another than `expected` (the same call of the clean run).
TracedRun runTraced(const std::string& home, const std::vector<std::string>& args,
                    const Fault* fault = nullptr, const Call* expected = nullptr);

// Runs bexil with `args` and HOME=`home` under the tracer as start-up meets
// it, with standard input closed when `closedInput` and each of
// `injections` ("write:retval=0:when=1", say: what follows the tracer's
// "inject=") applied to every call of its name. `calls` holds the calls on
// HOME itself and on the data directory.
TracedRun traceStartUp(const std::string& home, const std::vector<std::string>& args,
                       const std::vector<std::string>& injections, bool closedInput);

}  // namespace tests

#endif  // BEXIL_TESTS_FAULTS_TRACER_H_
