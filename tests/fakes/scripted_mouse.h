#pragma once
// A mouse driven by a script of events: its pointer and button follow the
// mouse events as the program reads them. When the script has run out, a wait
// for ever gives Esc, so that a main loop under test ends.

#include "tests/fakes/fake_mouse.h"
#include "tests/fakes/scripted_events.h"

namespace sidewise::testing {

class ScriptedMouse : public FakeMouse {
 public:
  explicit ScriptedMouse(ScriptedEvents& events) : events_(events) {
    present = true;
    events.Drive(*this);
    events.escWhenDone = true;
  }

  void MoveTo(int column, int row) { events_.MoveTo(column, row); }
  void ClickAt(int column, int row) { events_.ClickAt(column, row); }
  [[nodiscard]] bool Done() const { return events_.Empty(); }

 private:
  ScriptedEvents& events_;
};

}  // namespace sidewise::testing
