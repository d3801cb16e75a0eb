#pragma once
// What a test of a long run reads of its progress line: a clock whose every
// reading is a quarter of a second on, and an event source that notes the
// row above the status numbers each time the run looks for a key.

#include <string>
#include <vector>

#include "tests/fileops/sides_fixture.h"

namespace sidewise::testing {

// A clock whose every reading is five ticks (a quarter of a second) on.
class SteppingClock : public FakeClock {
 public:
  [[nodiscard]] std::uint32_t Ticks() override { return ticks += 5; }
};

class ProgressRowWatcher : public EventSource {
 public:
  ProgressRowWatcher(EventSource& keys, TestProgram& program) : keys_(keys), program_(program) {}
  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override {
    if (timeoutMs == 0) {
      const int row = program_.state.layout.statusRow - 1;
      lines.push_back(Trimmed(program_.Text(1, row, program_.state.layout.columns)));
    }
    return keys_.WaitEvent(timeoutMs);
  }
  [[nodiscard]] int Arrived() override { return keys_.Arrived(); }

  std::vector<std::string> lines;  // the row at each look

 private:
  EventSource& keys_;
  TestProgram& program_;
};

}  // namespace sidewise::testing
