#ifndef BEXIL_TESTS_ROBUSTNESS_POWER_CUT_LOG_H_
#define BEXIL_TESTS_ROBUSTNESS_POWER_CUT_LOG_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The log that the recording build of bexil writes: every operation of one
// command that changes what a disk could hold, in the order made, plus what
// the command printed and which setup statements it ran. The power-cut
// replay rebuilds from it every state that a cut could leave on the disk.

namespace tests {

// One recorded operation.
struct FileOp {
  enum class Kind {
    kCreate,    // `path` was created (it did not exist before)
    kWrite,     // `bytes` written to `path` at `offset`
    kTruncate,  // `path` cut or grown to `offset` bytes
    kSync,      // `path`'s data asked onto the disk
    kDirSync,   // the directory `path` (its entries) asked onto the disk
    kDelete,    // `path` unlinked
    kPrint,     // `bytes` written to standard output (fd 1) or error (fd 2): `offset`
    kExec,      // the statement `bytes` run by sqlite3_exec; it returned `offset`
  };
  Kind kind = Kind::kWrite;
  std::string path;
  int64_t offset = 0;
  std::string bytes;
};

// `op` as one line of the log, newline included.
std::string formatOp(const FileOp& op);

// The operations in a whole log. A line that is not in the log's form ends
// the reading with `*error` set (and what was read before it returned).
std::vector<FileOp> parseLog(std::string_view log, std::string* error);

}  // namespace tests

#endif  // BEXIL_TESTS_ROBUSTNESS_POWER_CUT_LOG_H_
