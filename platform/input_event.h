#pragma once
// One input event in the terminal's terms: a named key, a character (or Ctrl and
// a letter), a mouse press, release or motion on a cell, a turn of the mouse
// wheel, a resize, or the end of a wait; and the source that waits for the next one.

#include <cstdint>

namespace sidewise {

enum class KeyName : std::uint8_t {
  kNone,
  kEnter,
  kEsc,
  kBackspace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kCtrlLeft,
  kCtrlRight,
  kCtrlPgDn,
  kCtrlPgUp,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
};

enum class EventKind : std::uint8_t { kTimeout, kKey, kCharacter, kMouse, kResize, kWheel };

enum class MouseAction : std::uint8_t { kPress, kRelease, kMotion };

struct InputEvent {
  EventKind kind = EventKind::kTimeout;
  KeyName key = KeyName::kNone;  // kKey
  char32_t character = 0;        // kCharacter: the character typed, or with ctrl the letter
  bool ctrl = false;             // kCharacter: Ctrl held with the letter ('@' to '_')
  MouseAction action = MouseAction::kMotion;  // kMouse, of the left button
  int column = 0;                             // kMouse, kWheel: the cell, 1-based
  int row = 0;
  int notches = 0;  // kWheel: notches turned, negative away from the user (up), positive down

  [[nodiscard]] static constexpr InputEvent Key(KeyName name) { return {EventKind::kKey, name}; }
  [[nodiscard]] static constexpr InputEvent Character(char32_t ch) {
    return {EventKind::kCharacter, KeyName::kNone, ch};
  }
  [[nodiscard]] static constexpr InputEvent Ctrl(char32_t letter) {
    return {EventKind::kCharacter, KeyName::kNone, letter, true};
  }
  [[nodiscard]] static constexpr InputEvent Mouse(MouseAction action, int column, int row) {
    return {EventKind::kMouse, KeyName::kNone, 0, false, action, column, row};
  }
  [[nodiscard]] static constexpr InputEvent Wheel(int notches, int column, int row) {
    return {EventKind::kWheel, KeyName::kNone, 0, false, MouseAction::kMotion, column, row, notches};
  }
  [[nodiscard]] static constexpr InputEvent Resize() { return {EventKind::kResize}; }
  [[nodiscard]] static constexpr InputEvent Timeout() { return {}; }

  [[nodiscard]] constexpr bool IsKey(KeyName name) const { return kind == EventKind::kKey && key == name; }
  [[nodiscard]] constexpr bool IsInput() const { return kind == EventKind::kKey || kind == EventKind::kCharacter; }
  // The rows or lines a wheel event scrolls: three a notch, negative up.
  [[nodiscard]] constexpr int WheelRows() const { return kind == EventKind::kWheel ? notches * 3 : 0; }
  bool operator==(const InputEvent&) const = default;
};

// The key that suspends the program wherever a key is read (but in the
// editor, whose own key it is): Ctrl+Z.
inline constexpr InputEvent kSuspendKey = InputEvent::Ctrl('Z');

// The time-out of a wait that only an event ends.
inline constexpr int kWaitForever = -1;

class EventSource {
 public:
  virtual ~EventSource() = default;

  // Brings the screen up to date and waits for the next event, at most
  // `timeoutMs` milliseconds (kWaitForever: no limit; 0: only what has come
  // already), blocked meanwhile. A kTimeout event says that none came.
  [[nodiscard]] virtual InputEvent WaitEvent(int timeoutMs) = 0;

  // Takes in what has come already, without waiting and without bringing the
  // screen up to date, and tells how many events wait to be delivered.
  [[nodiscard]] virtual int Arrived() = 0;

  // While the screen cannot be shown (the terminal is too small), every key
  // and mouse event is dropped; `through` true lets Esc, Ctrl+C and F10 still
  // arrive, so that the main loop can end the program, and Ctrl+Z, which
  // suspends it. A source that is always shown ignores it.
  virtual void LetEscThroughWhileHidden(bool through) { static_cast<void>(through); }

  // Asked before Esc ends the program: false when the Esc was the first byte
  // of another key whose sequence a slow line split (its rest came later, and
  // that key is the next event), true when it stands alone. A terminal waits
  // for a while after a lone Esc to tell; a source without sequences ignores it.
  [[nodiscard]] virtual bool EscStandsAlone() { return true; }

  // Gives the terminal back as at the end of the program, stops the process
  // until it is continued (a shell's fg), then takes the terminal again and
  // shows the whole screen anew at the terminal's size then. A source without
  // a terminal ignores it.
  virtual void Suspend() {}
};

}  // namespace sidewise
