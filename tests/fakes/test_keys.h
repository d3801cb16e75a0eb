#pragma once
// The keys as the tests of the main screen write them: `key::kF5` and the
// other named keys as events, and `TestKey`, which takes one of them or a
// typed character ('C'), for fixtures that take a list of keys.

#include <ostream>

#include "app/main_loop.h"
#include "platform/input_event.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise {

namespace key {
inline constexpr InputEvent kEnter = InputEvent::Key(KeyName::kEnter);
inline constexpr InputEvent kEsc = InputEvent::Key(KeyName::kEsc);
inline constexpr InputEvent kBackspace = InputEvent::Key(KeyName::kBackspace);
inline constexpr InputEvent kCtrlR = InputEvent::Ctrl('R');
inline constexpr InputEvent kF1 = InputEvent::Key(KeyName::kF1);
inline constexpr InputEvent kF3 = InputEvent::Key(KeyName::kF3);
inline constexpr InputEvent kF5 = InputEvent::Key(KeyName::kF5);
inline constexpr InputEvent kDel = InputEvent::Key(KeyName::kDel);
inline constexpr InputEvent kIns = InputEvent::Key(KeyName::kIns);
inline constexpr InputEvent kLeft = InputEvent::Key(KeyName::kLeft);
inline constexpr InputEvent kRight = InputEvent::Key(KeyName::kRight);
inline constexpr InputEvent kUp = InputEvent::Key(KeyName::kUp);
inline constexpr InputEvent kDown = InputEvent::Key(KeyName::kDown);
inline constexpr InputEvent kPgUp = InputEvent::Key(KeyName::kPgUp);
inline constexpr InputEvent kPgDn = InputEvent::Key(KeyName::kPgDn);
inline constexpr InputEvent kHome = InputEvent::Key(KeyName::kHome);
inline constexpr InputEvent kEnd = InputEvent::Key(KeyName::kEnd);
inline constexpr InputEvent kCtrlPgDn = InputEvent::Key(KeyName::kCtrlPgDn);
inline constexpr InputEvent kCtrlPgUp = InputEvent::Key(KeyName::kCtrlPgUp);
// What a click on nothing gives: no key.
inline constexpr InputEvent kNothing = InputEvent::Timeout();
}  // namespace key

// A key in a test's list: a named key's event, or a typed character.
struct TestKey {
  InputEvent event;
  constexpr TestKey(InputEvent e) : event(e) {}  // NOLINT: a list mixes both kinds
  constexpr TestKey(char ch) : event(InputEvent::Character(static_cast<char32_t>(ch))) {}  // NOLINT
};

inline bool operator==(const InputEvent& event, const TestKey& key) {
  return event == key.event;
}

// Acts on a typed character or a key as the main loop does.
inline void HandleKey(ProgramState& state, Platform& platform, ScreenBar& selection, TestKey key) {
  HandleKey(state, platform, selection, key.event);
}

// Prints an event in a failed expectation or a trace.
inline std::ostream& operator<<(std::ostream& out, const InputEvent& event) {
  return out << "event kind " << static_cast<int>(event.kind) << " key "
             << static_cast<int>(event.key) << " character "
             << static_cast<std::uint32_t>(event.character) << (event.ctrl ? " with Ctrl" : "");
}
inline std::ostream& operator<<(std::ostream& out, const TestKey& key) {
  return out << key.event;
}

}  // namespace sidewise
