#ifndef BEXIL_BASE_FATAL_H_
#define BEXIL_BASE_FATAL_H_

#include <ctime>
#include <string>
#include <string_view>

namespace base {

// The fatal log line for `text` at local time `when`: "YYYY/MM/DD hh:mm:ss ",
// the text unchanged, and a newline unless the text already ends with one.
std::string fatalLine(std::string_view text, const std::tm& when);

// Ends the process at once with exit status 1 after writing the fatal log
// line for `text` (local time of the process's zone, normally TZ) to standard
// error in a single write. Nothing is closed or flushed on the way: open
// databases are left to the operating system.
[[noreturn]] void fatal(std::string_view text);

}  // namespace base

#endif  // BEXIL_BASE_FATAL_H_
