#include "fuzz/fuzz_options.h"

#include <string_view>
#include <vector>

namespace fuzz {

void discardOutputOfTarget(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::string_view((*argv)[i]).starts_with("-close_fd_mask=")) return;
  }
  // Kept for the whole run: libFuzzer reads the list after this returns.
  static std::vector<char*> arguments;
  static char mask[] = "-close_fd_mask=3";
  arguments.assign(*argv, *argv + *argc);
  arguments.push_back(mask);
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
}

}  // namespace fuzz
