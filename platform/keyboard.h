#pragma once
// The keyboard as the PC delivers it: a character, or 0 followed by the second
// code of an extended key.

namespace sidewise {

// Second codes of the extended keys.
namespace scan {
inline constexpr int kF1 = 59;
inline constexpr int kF5 = 63;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlPgUp = 132;
// Not a key: the screen changed its size (no keyboard gives this code).
inline constexpr int kResized = 0xFE;
}  // namespace scan

// Character codes of the keys that arrive as plain characters.
namespace keychar {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
}  // namespace keychar

// A typed character that code page 437 lacks arrives as this value plus its
// Unicode code point; the key dispatch ignores it and the input field inserts it.
inline constexpr int kWideCharBase = 0x1000000;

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
