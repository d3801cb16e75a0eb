#include "platform/posix/system_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace sidewise {

void SystemClock::Pause(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint32_t SystemClock::Ticks() {
  // 1193180 / 65536 ticks a second, counted from the steady clock's epoch;
  // counted from milliseconds, so the product stays far inside 64 bits.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto milli = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  return static_cast<std::uint32_t>(static_cast<unsigned long long>(milli) * 1193180ULL /
                                    65536000ULL);
}

DateTime SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                  local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace sidewise
