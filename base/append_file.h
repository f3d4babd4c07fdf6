#ifndef BEXIL_BASE_APPEND_FILE_H_
#define BEXIL_BASE_APPEND_FILE_H_

#include <string>

namespace base {

// Opens `path` (UTF-8) for appending raw bytes, creating it (0644 less the
// file-creation mask) when missing, not inherited by child processes.
// Returns the descriptor, or -1 when the file can't be opened.
int openForAppend(const std::string& path);

// Closes a descriptor from openForAppend.
void closeFile(int fd);

}  // namespace base

#endif  // BEXIL_BASE_APPEND_FILE_H_
