#pragma once
// Keys and mouse turned into one stream of key codes for the main loop.

#include <array>

#include "screen/program_state.h"

namespace sidewise {

// The key codes of the extended keys the program acts on, and of Enter and Esc.
namespace key {
inline constexpr int kEnter = keychar::kEnter;
inline constexpr int kEsc = keychar::kEsc;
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
// What a click on neither the list area nor a lit label gives, and what an
// extended key without a row or a typed character above 127 reads as: no
// action uses it.
inline constexpr int kNothing = 0;
}  // namespace key

// One mouse label: its number (the hover state while it is lit), its text
// cells, the key code a click gives and the pause after the click.
struct MouseLabel {
  int number;
  int row;
  int firstColumn;
  int lastColumn;
  int keyCode;
  int pauseMs;
  bool pauseOnlyWithBar;  // the SCROLL labels pause only while the bar is shown
};

inline constexpr std::array<MouseLabel, 7> kMouseLabels{{
    {1, 4, 2, 7, key::kUp, 100, true},
    {2, 20, 2, 7, key::kDown, 100, true},
    {3, 4, 76, 79, key::kPgUp, 100, false},
    {4, 20, 76, 79, key::kPgDn, 100, false},
    {5, 20, 21, 25, 'P', 100, false},
    {6, 20, 38, 43, 'S', 250, false},
    {7, 20, 57, 62, key::kIns, 250, false},
}};

// The pause after a click in the list area, which gives Enter.
inline constexpr int kListClickPauseMs = 100;

// The key code of an extended key's second code; a code that the table lacks
// gives kNothing.
[[nodiscard]] int MapExtendedKey(int secondCode);

// One key code from the keyboard alone; a typed character above 127 gives kNothing.
[[nodiscard]] int ReadKeyCode(Platform& platform);

// Sets mousePresent (never with the no-mouse setting) and prepares the pointer; once, at start.
void SetUpMouse(ProgramState& state, Platform& platform);

// Waits for a key or a click, lighting labels and letting the bar follow the
// pointer while it is shown; returns a key code.
[[nodiscard]] int WaitForInput(ProgramState& state, Platform& platform, Selection& selection);

// One step of label lighting: unlights a label the pointer has left, lights the one under it.
void UpdateHover(ProgramState& state, Platform& platform);

// Moves the bar (and the selected slot) under the pointer when it is over a list row.
void FollowPointer(ProgramState& state, Platform& platform, int& row, int& column, Slot& slot);

// The list row (6 to 18) under the pointer, or `row` when the pointer is on no list row.
[[nodiscard]] int RowOfPointer(Platform& platform, int row);

// The label whose text cells hold the cell (1-based column and row), or nullptr.
[[nodiscard]] const MouseLabel* LabelAt(int column, int row);

}  // namespace sidewise
