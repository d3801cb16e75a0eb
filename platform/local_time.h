#pragma once
// The host's local time of a moment given in seconds since the epoch.

#include <cstdint>

#include "platform/clock.h"

namespace sidewise {

// The local date and time of the moment, with the time zone of the process;
// a moment the host cannot convert gives 1 January of year 0 for one before
// the epoch and of year 9999 for one after it.
[[nodiscard]] DateTime LocalTimeOf(std::int64_t secondsSinceEpoch);

}  // namespace sidewise
