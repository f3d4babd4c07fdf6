/*
 * Formats a last message with a time stamp, writes it to standard error and ends the process.
 */
#include "base/fatal.h"

#include <cstdio>
#include <ctime>

#include <unistd.h>

#include "base/local_time.h"
#include "base/output.h"

namespace base {

std::string fatalLine(std::string_view text, const std::tm& when) {
  char stamp[64];
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025/01.
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string line = stamp;
  line += text;
  if (!line.ends_with('\n')) line += '\n';
  return line;
}

void fatal(std::string_view text) {
  writeErr(fatalLine(text, localTime(std::time(nullptr))));
  // Unlike exit, _exit runs no atexit handlers or static destructors.
  _exit(1);
}

}  // namespace base
