/*
 * Copies a file's bytes into a string through stream buffers, without newline translation.
 */
#include "tests/support/files.h"

#include <fstream>
#include <sstream>

namespace tests {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace tests
