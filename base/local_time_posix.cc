/*
 * Converts with localtime_r, after tzset because localtime_r alone need not read TZ again.
 */
#include "base/local_time.h"

#include <time.h>

namespace base {

std::tm localTime(std::time_t when) {
  std::tm local{};
  tzset();
  localtime_r(&when, &local);
  return local;
}

}  // namespace base
