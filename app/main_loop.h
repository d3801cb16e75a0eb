#pragma once
// The main loop: one key code at a time, dispatched by its table, until Esc.

#include <vector>

#include "screen/program_state.h"

namespace sidewise {

void MainLoop(ProgramState& state, Platform& platform);

// Acts on one key code by the dispatch table, with the loop's selection.
void HandleKey(ProgramState& state, Platform& platform, Selection& selection, int keyCode);

// Opens the options menu over the entry of the side on the row and runs the
// item chosen; the slot becomes the entry that the row shows afterwards.
void RunOptionsMenu(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);

// Every key code that the main loop acts on: Esc and the dispatch table's codes.
// The help pages, the README and the manual page are checked against it.
[[nodiscard]] std::vector<int> BoundKeyCodes();

// Lays the main screen out anew and redraws it when the screen's size has
// changed: the selected entry stays under the bar (perhaps on another row), and
// the first row shown stays where it can.
void FollowScreenSize(ProgramState& state, Platform& platform, Selection& selection);

// Writes the Safety indicator for the current value of Safety.
void ShowSafety(ProgramState& state);

}  // namespace sidewise
