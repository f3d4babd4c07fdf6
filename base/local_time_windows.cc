/*
 * Converts with localtime_s, whose Microsoft form takes the result first, once _tzset has read TZ.
 */
#include "base/local_time.h"

#include <time.h>

namespace base {

std::tm localTime(std::time_t when) {
  std::tm local{};
  _tzset();
  localtime_s(&local, &when);
  return local;
}

}  // namespace base
