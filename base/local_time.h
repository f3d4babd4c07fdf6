#ifndef BEXIL_BASE_LOCAL_TIME_H_
#define BEXIL_BASE_LOCAL_TIME_H_

#include <ctime>

namespace base {

// `when` in the process's local time zone, read afresh from TZ (else the
// system's setting). Thread-safe.
std::tm localTime(std::time_t when);

}  // namespace base

#endif  // BEXIL_BASE_LOCAL_TIME_H_
