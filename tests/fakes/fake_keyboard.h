#pragma once
// Scripted keys: raw key bytes as the keyboard delivers them (0 and a second
// code for an extended key). Reading past the script fails the test and gives
// Esc; so does polling an empty script for ever (a wait that nothing would end).

#include <deque>
#include <initializer_list>
#include <string_view>

#include "platform/keyboard.h"

namespace sidewise::testing {

class FakeKeyboard : public Keyboard {
 public:
  // Adds characters (each byte one key).
  void Type(std::string_view text);
  // Adds one raw byte.
  void Raw(int byte) { keys_.push_back(byte); }
  // Adds an extended key by its second code.
  void Extended(int secondCode);

  [[nodiscard]] bool KeyWaiting() override;
  [[nodiscard]] int ReadRawKey() override;
  [[nodiscard]] bool Empty() const { return keys_.empty(); }
  [[nodiscard]] int ReadsPastEnd() const { return readsPastEnd_; }

 private:
  std::deque<int> keys_;
  int readsPastEnd_ = 0;
  long emptyPolls_ = 0;  // polls since the script ran out
};

}  // namespace sidewise::testing
