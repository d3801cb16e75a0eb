#pragma once
// The keyboard as the PC delivers it: a character, or 0 followed by the second
// code of an extended key.

#include "platform/pc_keys.h"

namespace sidewise {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // True when a key is waiting to be read. May wait a few milliseconds, so that
  // a polling loop does not spin.
  [[nodiscard]] virtual bool KeyWaiting() = 0;

  // Waits for a key and returns one byte of it: the character (its code page 437
  // code), or 0 for an extended key, whose second code the next call returns.
  [[nodiscard]] virtual int ReadRawKey() = 0;

  // While the screen cannot be shown (the terminal is too small), every key
  // and click is dropped; `through` true lets Esc still arrive, so that the
  // main loop can end the program. A keyboard that is always shown ignores it.
  virtual void LetEscThroughWhileHidden(bool through) { static_cast<void>(through); }
};

}  // namespace sidewise
