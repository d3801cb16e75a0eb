#include "platform/posix/system_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/local_time.h"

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

DateTime SystemClock::Now() { return LocalTimeOf(static_cast<std::int64_t>(std::time(nullptr))); }

}  // namespace sidewise
