/*
 * Takes the home directory from HOME alone; unset and empty both give an empty string.
 */
#include "base/home_directory.h"

#include "base/environment.h"

namespace base {

const char kNoHomeDirectory[] = "$HOME is not defined";

std::string homeDirectory() { return environmentValue("HOME"); }

}  // namespace base
