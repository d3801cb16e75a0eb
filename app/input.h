#pragma once
// Keys and mouse turned into one stream of key codes for the main loop.

#include <array>

#include "screen/program_state.h"

namespace sidewise {

// The key codes of the extended keys the program acts on, and of Enter and Esc.
namespace key {
inline constexpr int kEnter = keychar::kEnter;
inline constexpr int kEsc = keychar::kEsc;
inline constexpr int kBackspace = keychar::kBackspace;
inline constexpr int kCtrlR = 18;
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
// Keys added since: codes beyond every character and every second code, so
// that no typed character acts as one of them.
inline constexpr int kHome = 256 + scan::kHome;
inline constexpr int kEnd = 256 + scan::kEnd;
inline constexpr int kCtrlPgDn = 256 + scan::kCtrlPgDn;
inline constexpr int kCtrlPgUp = 256 + scan::kCtrlPgUp;
// The screen changed its size.
inline constexpr int kResized = 256 + scan::kResized;
// What a click on neither the list area nor a lit label gives, and what an
// extended key without a row or a typed character above 127 reads as: no
// action uses it.
inline constexpr int kNothing = 0;
}  // namespace key

// What a click on a mouse label (by its number, see the layout's labels) does:
// the key code it gives and the pause after the click.
struct LabelAction {
  int number;
  int keyCode;
  int pauseMs;
  bool pauseOnlyWithBar;  // the SCROLL labels pause only while the bar is shown
};

inline constexpr std::array<LabelAction, 7> kLabelActions{{
    {1, key::kUp, 100, true},
    {2, key::kDown, 100, true},
    {3, key::kPgUp, 100, false},
    {4, key::kPgDn, 100, false},
    {5, 'P', 100, false},
    {6, 'S', 250, false},
    {7, key::kIns, 250, false},
}};

// The pause after a click in the list area, which gives Enter.
inline constexpr int kListClickPauseMs = 100;
// How long a button held on a SCROLL label waits for its release before it
// repeats: with the bar off (no pause after the key) it sets the pace.
inline constexpr int kScrollRepeatWaitMs = 10;

// The key code of an extended key's second code; a code that the table lacks
// gives kNothing.
[[nodiscard]] int MapExtendedKey(int secondCode);

// One key code from the keyboard alone; a typed character above 127 gives kNothing.
[[nodiscard]] int ReadKeyCode(Platform& platform);

// Sets mousePresent (never with the no-mouse setting) and prepares the pointer; once, at start.
void SetUpMouse(ProgramState& state, Platform& platform);
// Keeps the pointer within the screen of the layout.
void SetPointerRanges(ProgramState& state, Platform& platform);

// Waits for a key or a click, lighting labels and letting the bar follow the
// pointer while it is shown; returns a key code.
[[nodiscard]] int WaitForInput(ProgramState& state, Platform& platform, Selection& selection);

// One step of label lighting: unlights a label the pointer has left, lights the one under it.
void UpdateHover(ProgramState& state, Platform& platform);

// Moves the bar (and the selected slot) under the pointer when it is over a list row.
void FollowPointer(ProgramState& state, Platform& platform, int& row, int& column, Slot& slot);

// The list row under the pointer, or `row` when the pointer is on no list row.
[[nodiscard]] int RowOfPointer(const Layout& layout, Platform& platform, int row);

}  // namespace sidewise
