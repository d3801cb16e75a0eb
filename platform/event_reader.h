#pragma once
// The events of one wait: those that had come when it began give their keys
// and moves, but a release among them is only a move, so that a click made
// before a box opened does not answer it. Every read here suspends the program
// on Ctrl+Z and tells the one waiting of it as a resize, so that whatever
// waits lays its screen out anew at the size the terminal has when it is back.

#include "platform/input_event.h"

namespace sidewise {

// Whether Ctrl+Z suspends the program or is a key of the one waiting (the editor's).
enum class CtrlZ : bool { kSuspends, kIsAKey };

class EventReader {
 public:
  explicit EventReader(EventSource& source) : source_(source), earlier_(source.Arrived()) {}

  // The next event, waiting at most `timeoutMs` once the earlier events are read.
  [[nodiscard]] InputEvent Next(int timeoutMs = kWaitForever);
  // True once every event from before the wait has been read.
  [[nodiscard]] bool CaughtUp() const { return earlier_ == 0; }

 private:
  EventSource& source_;
  int earlier_;  // events that had come when the wait began, still to read
};

// Waits for the next key or character, a turn of the wheel, or a resize (so
// that the one waiting can lay its screen out anew), passing over the other
// mouse events.
[[nodiscard]] InputEvent WaitKey(EventSource& source, CtrlZ ctrlZ = CtrlZ::kSuspends);

// Reads, without waiting, the events that came meanwhile; true when Esc or
// Ctrl+C (which stops as Esc does) was among them. The others are dropped.
[[nodiscard]] bool EscTyped(EventSource& source);

// Reads the events that have come already (those that `Arrived` counts),
// without waiting and without bringing the screen up to date; true when a key
// or a character was among them (Ctrl+Z suspends, and is none). Every event
// read is dropped.
[[nodiscard]] bool KeyTyped(EventSource& source);

}  // namespace sidewise
