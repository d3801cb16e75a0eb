#pragma once
// The main loop: one key code at a time, dispatched by its table, until Esc.

#include <vector>

#include "screen/program_state.h"

namespace sidewise {

void MainLoop(ProgramState& state, Platform& platform);

// Acts on one key code by the dispatch table, with the loop's selection.
void HandleKey(ProgramState& state, Platform& platform, Selection& selection, int keyCode);

// Every key code that the main loop acts on: Esc and the dispatch table's codes.
// The help pages, the README and the manual page are checked against it.
[[nodiscard]] std::vector<int> BoundKeyCodes();

// Writes the Safety indicator for the current value of Safety.
void ShowSafety(ProgramState& state);

}  // namespace sidewise
