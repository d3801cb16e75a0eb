#pragma once
// The host's clock: sleeps, a tick count at 18.2 a second, local date and time.

#include "platform/clock.h"

namespace sidewise {

class SystemClock : public Clock {
 public:
  void Pause(int milliseconds) override;
  [[nodiscard]] std::uint32_t Ticks() override;
  [[nodiscard]] DateTime Now() override;
};

}  // namespace sidewise
