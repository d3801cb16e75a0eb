#pragma once
// Keys and mouse turned into one stream of key codes for the main loop.

#include "screen/program_state.h"

namespace sidewise {

// The key codes of the extended keys the program acts on, and of Enter and Esc.
namespace key {
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kF1 = 129;
inline constexpr int kF5 = 133;
inline constexpr int kDel = 139;
inline constexpr int kIns = 140;
inline constexpr int kLeft = 141;
inline constexpr int kRight = 142;
inline constexpr int kUp = 143;
inline constexpr int kDown = 144;
inline constexpr int kPgUp = 145;
inline constexpr int kPgDn = 146;
// What a click on neither the list area nor a lit label gives: no action uses it.
inline constexpr int kNothing = 0;
}  // namespace key

// The key code of an extended key's second code; other codes come back unchanged.
[[nodiscard]] int MapExtendedKey(int secondCode);

// One key code from the keyboard alone.
[[nodiscard]] int ReadKeyCode(Platform& platform);

// Sets mousePresent and prepares the pointer; once, at start.
void SetUpMouse(ProgramState& state, Platform& platform);

// Waits for a key or a click, lighting labels and letting the bar follow the
// pointer while it is shown; returns a key code.
[[nodiscard]] int WaitForInput(ProgramState& state, Platform& platform, Selection& selection);

}  // namespace sidewise
