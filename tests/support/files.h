#ifndef BEXIL_TESTS_SUPPORT_FILES_H_
#define BEXIL_TESTS_SUPPORT_FILES_H_

#include <string>

// Files as a test sets them up and reads them back. Paths are UTF-8 on every
// platform, so that Windows tests reach names outside the legacy code page.

namespace tests {

// The whole file at `path`, byte for byte, or "" when it can't be read.
std::string readFile(const std::string& path);

// Replaces the file at `path` with exactly `bytes`; false when it can't.
bool writeFile(const std::string& path, const std::string& bytes);

// Whether anything (a symbolic link too, even a dangling one) stands at
// `path`.
bool exists(const std::string& path);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_FILES_H_
