#pragma once
// The events of one wait: those that had come when it began give their keys
// and moves, but a release among them is only a move, so that a click made
// before a box opened does not answer it.

#include "platform/input_event.h"

namespace sidewise {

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

// Waits for the next key or character, or a resize (so that the one waiting
// can lay its screen out anew), passing over mouse events.
[[nodiscard]] InputEvent WaitKey(EventSource& source);

// Reads, without waiting, the events that came meanwhile; true when Esc or
// Ctrl+C (which stops as Esc does) was among them. The others are dropped.
[[nodiscard]] bool EscTyped(EventSource& source);

}  // namespace sidewise
