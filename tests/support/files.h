#ifndef BEXIL_TESTS_SUPPORT_FILES_H_
#define BEXIL_TESTS_SUPPORT_FILES_H_

#include <string>

namespace tests {

// The whole file at `path`, byte for byte, or "" when it can't be read.
std::string readFile(const std::string& path);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_FILES_H_
