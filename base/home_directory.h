#ifndef BEXIL_BASE_HOME_DIRECTORY_H_
#define BEXIL_BASE_HOME_DIRECTORY_H_

#include <string>

namespace base {

// The user's home directory: HOME when it is set and not empty; on Windows,
// where HOME is rarely set, USERPROFILE otherwise. "" when there is none.
std::string homeDirectory();

// The fatal text for a missing home directory, naming the variables read.
extern const char kNoHomeDirectory[];

}  // namespace base

#endif  // BEXIL_BASE_HOME_DIRECTORY_H_
