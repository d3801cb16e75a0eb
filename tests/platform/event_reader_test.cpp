/*
 * Scripts input events and checks what WaitKey, EventReader, EscTyped and KeyTyped make of them,
 * above all that Ctrl+Z suspends the program instead of reaching the caller. Events added after
 * Early() are already there before a wait, and Early(false) goes back to events that come only
 * during one. The fake's suspends counter, read after the calls, tells how often the program was
 * suspended.
 */
#include "platform/event_reader.h"

#include <gtest/gtest.h>

#include "tests/fakes/scripted_events.h"

namespace sidewise::testing {
namespace {

constexpr InputEvent kCtrlZ = InputEvent::Ctrl('Z');

TEST(EventReader, CtrlZSuspendsWhereverAKeyIsReadAndComesBackAsAResize) {
  {
    SCOPED_TRACE("WaitKey");
    ScriptedEvents events;
    events.Add(kCtrlZ);
    events.Type("a");
    // The caller gets a Resize in place of Ctrl+Z, and the "a" behind it must stay queued for the
    // next call.
    EXPECT_EQ(WaitKey(events), InputEvent::Resize());
    EXPECT_EQ(events.suspends, 1);
    EXPECT_EQ(WaitKey(events), InputEvent::Character('a'));
  }
  {
    SCOPED_TRACE("EventReader, among the events from before the wait too");
    ScriptedEvents events;
    events.Early();
    events.Add(kCtrlZ);
    events.Early(false);
    events.Add(kCtrlZ);
    EventReader reader(events);
    // The early and the late Ctrl+Z are not merged: each suspends once and gives its own Resize.
    EXPECT_EQ(reader.Next(), InputEvent::Resize());
    EXPECT_EQ(reader.Next(), InputEvent::Resize());
    EXPECT_EQ(events.suspends, 2);
  }
  {
    SCOPED_TRACE("the look for Esc while a copy runs");
    ScriptedEvents events;
    events.Early();
    events.Add(kCtrlZ);
    EXPECT_FALSE(EscTyped(events));
    EXPECT_EQ(events.suspends, 1);
  }
}

TEST(EventReader, CtrlZIsAKeyWhereTheOneWaitingOwnsIt) {
  ScriptedEvents events;
  events.Add(kCtrlZ);
  EXPECT_EQ(WaitKey(events, CtrlZ::kIsAKey), kCtrlZ);
  EXPECT_EQ(events.suspends, 0);
}

TEST(EventReader, WaitKeyPassesTheWheelOnAndOtherMouseEventsOver) {
  ScriptedEvents events;
  events.MoveTo(3, 4);
  events.Add(InputEvent::Wheel(-1, 3, 4));
  const InputEvent wheel = WaitKey(events);
  EXPECT_EQ(wheel.kind, EventKind::kWheel);
  // One wheel step is three rows and keeps its sign: -1 gives -3 and 2 gives 6, while an event of
  // another kind gives 0.
  EXPECT_EQ(wheel.WheelRows(), -3);
  EXPECT_EQ(InputEvent::Wheel(2, 1, 1).WheelRows(), 6);
  EXPECT_EQ(InputEvent::Character('a').WheelRows(), 0);
}

TEST(EventReader, KeyTypedReadsOnlyWhatHasComeAndTellsOfKeysAmongIt) {
  struct Case {
    const char* name;
    InputEvent early;
    bool typed;
    int suspends;
  };
  const Case cases[] = {
      {"a character", InputEvent::Character('x'), true, 0},
      {"a named key", InputEvent::Key(KeyName::kEsc), true, 0},
      {"a mouse move", InputEvent::Mouse(MouseAction::kMotion, 1, 1), false, 0},
      {"Ctrl+Z suspends and is no key", kCtrlZ, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedEvents events;
    events.Early();
    events.Add(c.early);
    events.Early(false);
    events.Type("later");  // comes only while the program waits
    EXPECT_EQ(KeyTyped(events), c.typed);
    EXPECT_EQ(events.suspends, c.suspends);
    // Nothing early is left, so even the mouse move was consumed, yet "later" is still in the
    // script: KeyTyped did not wait.
    EXPECT_EQ(events.Arrived(), 0);
    EXPECT_FALSE(events.Empty());
  }
}

}  // namespace
}  // namespace sidewise::testing
