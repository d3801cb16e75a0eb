#pragma once
// A clock whose pauses advance virtual time; the date is fixed by the test.

#include <vector>

#include "platform/clock.h"

namespace sidewise::testing {

class FakeClock : public Clock {
 public:
  std::uint32_t ticks = 0;
  DateTime now{1990, 3, 5, 1, 14, 7, 22};
  std::vector<int> pauses;  // every pause asked for, in milliseconds

  void Pause(int milliseconds) override {
    pauses.push_back(milliseconds);
    ticks += static_cast<std::uint32_t>(milliseconds * 182 / 10000);
  }
  [[nodiscard]] std::uint32_t Ticks() override { return ticks; }
  [[nodiscard]] DateTime Now() override { return now; }
};

}  // namespace sidewise::testing
