/*
 * Converts epoch seconds to calendar fields in a local tm, so no static buffer is shared between
 * calls.
 */
#include "platform/local_time.h"

#include <ctime>

namespace sidewise {

DateTime LocalTimeOf(std::int64_t secondsSinceEpoch) {
  constexpr int kYearBefore = 0;
  constexpr int kYearAfter = 9999;
  const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    return DateTime{secondsSinceEpoch < 0 ? kYearBefore : kYearAfter, 1, 1, 0, 0, 0, 0};
  }
  // tm counts years from 1900 and months from 0.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace sidewise
