/*
 * Prefers HOME and falls back on USERPROFILE; an empty HOME counts as unset, since
 * environmentValue gives an empty string for both.
 */
#include "base/home_directory.h"

#include "base/environment.h"

namespace base {

const char kNoHomeDirectory[] = "$HOME and $USERPROFILE are not defined";

std::string homeDirectory() {
  const std::string home = environmentValue("HOME");
  return home.empty() ? environmentValue("USERPROFILE") : home;
}

}  // namespace base
