/*
 * Turns scripted key bytes and mouse actions into a queue of events, which the program's waits
 * take from the front. Delivering a mouse event also updates the attached fake mouse, keeping it
 * in step with what the program has received. An empty queue leads to timeouts or Esc.
 */
#include "tests/fakes/scripted_events.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/pc_keys.h"

namespace sidewise::testing {

void ScriptedEvents::Type(std::string_view text) {
  for (const char ch : text) Raw(static_cast<unsigned char>(ch));
}

void ScriptedEvents::Raw(int byte) {
  // A zero is held until its second code comes, so both bytes become one key; a second zero is
  // then taken as that code.
  if (!zeroPending_ && byte == 0) {
    zeroPending_ = true;
    return;
  }
  const PcKey key{byte, zeroPending_};
  zeroPending_ = false;
  // A code that no key of the terminal gives never comes.
  if (const auto event = EventOfPcKey(key)) Add(*event);
}

void ScriptedEvents::Extended(int secondCode) {
  Raw(0);
  Raw(secondCode);
}

void ScriptedEvents::ClickAt(int column, int row) {
  MoveTo(column, row);
  Press(column, row);
  Release(column, row);
}

InputEvent ScriptedEvents::WaitEvent(int timeoutMs) {
  if (script_.empty()) return PastTheEnd(timeoutMs);
  idleWaits_ = 0;
  // A wait with timeout 0 first only marks the event as arrived; the next wait delivers it.
  if (timeoutMs == 0 && !script_.front().early) {
    // It comes while the program looks away.
    script_.front().early = true;
    return InputEvent::Timeout();
  }
  return Deliver();
}

int ScriptedEvents::Arrived() {
  int count = 0;
  while (count < static_cast<int>(script_.size()) && script_[static_cast<std::size_t>(count)].early) {
    ++count;
  }
  return count;
}

InputEvent ScriptedEvents::Deliver() {
  const InputEvent event = script_.front().event;
  script_.pop_front();
  if (mouse_ != nullptr && event.kind == EventKind::kMouse) {
    mouse_->MoveToCell(event.column, event.row);
    if (event.action == MouseAction::kPress) mouse_->pointer.buttons |= 1;
    if (event.action == MouseAction::kRelease) mouse_->pointer.buttons &= ~1;
  }
  return event;
}

InputEvent ScriptedEvents::PastTheEnd(int timeoutMs) {
  constexpr long kHopelessWaits = 2'000'000;
  // A negative timeout gets no timeouts, as nothing scripted could end that wait; past the limit,
  // timed waits fall through too.
  if (timeoutMs >= 0 && ++idleWaits_ <= kHopelessWaits) return InputEvent::Timeout();
  if (escWhenDone && !escGiven_) {
    escGiven_ = true;
    return InputEvent::Key(KeyName::kEsc);
  }
  ++readsPastEnd_;
  if (readsPastEnd_ == 1) ADD_FAILURE() << "the program waited for more input than the script holds";
  if (readsPastEnd_ > 1000) std::abort();
  return InputEvent::Key(KeyName::kEsc);
}

}  // namespace sidewise::testing
