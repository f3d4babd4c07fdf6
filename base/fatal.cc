#include "base/fatal.h"

#include <cstdio>
#include <ctime>

#include <unistd.h>

#include "base/output.h"

namespace base {

std::string fatalLine(std::string_view text, const std::tm& when) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string line = stamp;
  line += text;
  if (!line.ends_with('\n')) line += '\n';
  return line;
}

void fatal(std::string_view text) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  tzset();
  localtime_r(&now, &local);
  writeErr(fatalLine(text, local));
  _exit(1);
}

}  // namespace base
