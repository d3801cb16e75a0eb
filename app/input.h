#pragma once
// Keys and mouse turned into one stream of key events for the main loop.

#include <array>

#include "screen/program_state.h"

namespace sidewise {

// What a click on a mouse label (by its number, see the layout's labels) does:
// the key it gives and the pause after the click.
struct LabelAction {
  int number;
  InputEvent key;
  int pauseMs;
  bool pauseOnlyWithBar;  // the SCROLL labels pause only while the bar is shown
};

inline constexpr std::array<LabelAction, 7> kLabelActions{{
    {1, InputEvent::Key(KeyName::kUp), 100, true},
    {2, InputEvent::Key(KeyName::kDown), 100, true},
    {3, InputEvent::Key(KeyName::kPgUp), 100, false},
    {4, InputEvent::Key(KeyName::kPgDn), 100, false},
    {5, InputEvent::Character('P'), 100, false},
    {6, InputEvent::Character('S'), 250, false},
    {7, InputEvent::Key(KeyName::kIns), 250, false},
}};

// The pause after a click in the list area, which gives Enter.
inline constexpr int kListClickPauseMs = 100;
// How long a button held on a SCROLL label waits for its release before it
// repeats: with the bar off (no pause after the key) it sets the pace.
inline constexpr int kScrollRepeatWaitMs = 10;

// Sets mousePresent (never with the no-mouse setting) and prepares the pointer; once, at start.
void SetUpMouse(ProgramState& state, Platform& platform);
// Keeps the pointer within the screen of the layout.
void SetPointerRanges(ProgramState& state, Platform& platform);

// Waits for a key or a click, lighting labels and letting the bar follow the
// pointer while it is shown; returns the key (a click gives the key of its
// label, or Enter in the list area), a resize, or a time-out for a click on nothing.
[[nodiscard]] InputEvent WaitForInput(ProgramState& state, Platform& platform);

// One step of label lighting: unlights a label the pointer has left, lights the one under it.
void UpdateHover(ProgramState& state, Platform& platform);

// Moves the bar under the pointer when it is over a list row, and draws the list area.
void FollowPointer(ProgramState& state, Platform& platform);

// A turn of the wheel over the lists: the window scrolled by `rows` (negative
// up) as far as the rows go; the bar stays on its entry while that is shown,
// else it goes to the nearest row shown.
void ScrollByWheel(ProgramState& state, int rows);

// The list row under the pointer, or `row` when the pointer is on no list row.
[[nodiscard]] int RowOfPointer(const Layout& layout, Platform& platform, int row);

}  // namespace sidewise
