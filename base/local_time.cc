/*
 * Breaks a time into local calendar fields, using the calls that fill the caller's buffer rather
 * than a shared one.
 */
#include "base/local_time.h"

#include <time.h>

namespace base {

std::tm localTime(std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  _tzset();
  localtime_s(&local, &when);
#else
  // localtime_r need not read TZ itself, so tzset comes first.
  tzset();
  localtime_r(&when, &local);
#endif
  return local;
}

}  // namespace base
