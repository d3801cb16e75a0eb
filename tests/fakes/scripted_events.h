#pragma once
// A script of input events: keys (as text, as the PC's raw bytes, or by name)
// and mouse actions on cells. Each scripted event comes while the program
// waits: a look that does not wait (a time-out of 0) finds it only after one
// look that found nothing, as if it had come meanwhile; `Early` marks events
// that have come already when the next wait begins. Waiting for ever past the
// script fails the test and gives Esc.

#include <deque>
#include <string_view>

#include "platform/input_event.h"
#include "platform/pc_keys.h"  // the raw bytes and second codes of the script
#include "tests/fakes/fake_mouse.h"

namespace sidewise::testing {

class ScriptedEvents : public EventSource {
 public:
  // Adds characters (each byte one key, as the PC's code of it).
  void Type(std::string_view text);
  // Adds one raw byte of the PC keyboard: 0 and then a second code make an extended key.
  void Raw(int byte);
  // Adds an extended key by its second code.
  void Extended(int secondCode);
  void Key(KeyName name) { Add(InputEvent::Key(name)); }
  void Add(InputEvent event) { script_.push_back({event, early_}); }

  // Mouse actions on a cell, 1-based.
  void MoveTo(int column, int row) { Add(InputEvent::Mouse(MouseAction::kMotion, column, row)); }
  void Press(int column, int row) { Add(InputEvent::Mouse(MouseAction::kPress, column, row)); }
  void Release(int column, int row) { Add(InputEvent::Mouse(MouseAction::kRelease, column, row)); }
  // A move onto the cell, a press and a release there.
  void ClickAt(int column, int row);

  // The events scripted from now on have come already when the next wait begins.
  void Early(bool early = true) { early_ = early; }
  // The mouse whose pointer and button follow the mouse events as they are delivered.
  void Drive(FakeMouse& mouse) { mouse_ = &mouse; }
  // A wait for ever past the script gives Esc once without failing the test.
  bool escWhenDone = false;

  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override;
  // The early events at the front of the script.
  [[nodiscard]] int Arrived() override;
  [[nodiscard]] bool Empty() const { return script_.empty(); }
  [[nodiscard]] int ReadsPastEnd() const { return readsPastEnd_; }
  // Counts the suspends asked for; the program goes on at once.
  void Suspend() override { ++suspends; }
  int suspends = 0;

 private:
  struct Scripted {
    InputEvent event;
    bool early;  // there before the wait; otherwise it comes after one empty look
  };

  [[nodiscard]] InputEvent PastTheEnd(int timeoutMs);
  [[nodiscard]] InputEvent Deliver();

  std::deque<Scripted> script_;
  bool early_ = false;
  bool zeroPending_ = false;  // a raw 0 waits for its second code
  bool escGiven_ = false;
  int readsPastEnd_ = 0;
  long idleWaits_ = 0;  // waits with a time-out since the script ran out
  FakeMouse* mouse_ = nullptr;
};

}  // namespace sidewise::testing
