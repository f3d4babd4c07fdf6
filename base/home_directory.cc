/*
 * Finds the home directory in the environment and supplies the message for when there is none,
 * each by platform.
 */
#include "base/home_directory.h"

#include "base/environment.h"

namespace base {

#ifdef _WIN32
const char kNoHomeDirectory[] = "$HOME and $USERPROFILE are not defined";

std::string homeDirectory() {
  // An empty HOME falls through like an unset one, since environmentValue gives "" for both.
  const std::string home = environmentValue("HOME");
  return home.empty() ? environmentValue("USERPROFILE") : home;
}
#else
const char kNoHomeDirectory[] = "$HOME is not defined";

std::string homeDirectory() { return environmentValue("HOME"); }
#endif

}  // namespace base
