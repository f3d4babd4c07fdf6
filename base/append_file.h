#ifndef BEXIL_BASE_APPEND_FILE_H_
#define BEXIL_BASE_APPEND_FILE_H_

#include <string>

namespace base {

// Opens `path` (UTF-8) for appending raw bytes, creating it when missing
// (mode 0644 less the file-creation mask, where files have modes), not
// inherited by child processes. Every write through writeAll lands at the
// file's end as it is at that moment, even while other processes append to
// it too. Returns the descriptor (which may be 0, 1 or 2 when those are
// closed), or -1 when the file can't be opened.
int openForAppend(const std::string& path);

// Closes a descriptor from openForAppend.
void closeFile(int fd);

}  // namespace base

#endif  // BEXIL_BASE_APPEND_FILE_H_
