#pragma once
// Events for a test that hands out keys one raw byte of the PC keyboard at a
// time (0 and a second code for an extended key), each read when asked for.

#include "platform/input_event.h"
#include "platform/pc_keys.h"

namespace sidewise::testing {

class RawKeyEvents : public EventSource {
 public:
  // The next raw byte.
  [[nodiscard]] virtual int ReadRawKey() = 0;

  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override {
    static_cast<void>(timeoutMs);
    for (;;) {
      const int first = ReadRawKey();
      const PcKey key = first == 0 ? PcKey{ReadRawKey(), true} : PcKey{first, false};
      if (const auto event = EventOfPcKey(key)) return *event;
    }
  }
  // Nothing has come before it is asked for.
  [[nodiscard]] int Arrived() override { return 0; }
};

}  // namespace sidewise::testing
