#pragma once
// Time: pauses, the PC's tick count and today's date and time.

#include <cstdint>

namespace sidewise {

struct DateTime {
  int year = 1980;
  int month = 1;      // 1 to 12
  int day = 1;        // 1 to 31
  int weekday = 0;    // 0 Sunday to 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;

  // Waits that many milliseconds.
  virtual void Pause(int milliseconds) = 0;
  // The time-of-day tick count, 18.2 ticks a second; it rolls over.
  [[nodiscard]] virtual std::uint32_t Ticks() = 0;
  [[nodiscard]] virtual DateTime Now() = 0;
};

}  // namespace sidewise
