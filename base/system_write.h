#ifndef BEXIL_BASE_SYSTEM_WRITE_H_
#define BEXIL_BASE_SYSTEM_WRITE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// One write system call: hands a first part of `text` (not empty) to the
// open descriptor `fd` as raw bytes, retrying an interrupted call. Returns
// the number of bytes taken (at least 1), or 0 with the system's reason in
// `reason`; a call that takes no byte counts as an input/output error.
//
// A closed pipe ends the process at once, quietly: on POSIX systems SIGPIPE
// does it (status 141 for a shell); on Windows, which has no such signal,
// the process exits with that same status 141 itself.
size_t writeSome(int fd, std::string_view text, std::string* reason);

}  // namespace base

#endif  // BEXIL_BASE_SYSTEM_WRITE_H_
