#pragma once
// The main loop: one key code at a time, dispatched by its table, until Esc.

#include "screen/program_state.h"

namespace sidewise {

void MainLoop(ProgramState& state, Platform& platform);

// Acts on one key code by the dispatch table, with the loop's selection.
void HandleKey(ProgramState& state, Platform& platform, Selection& selection, int keyCode);

// Writes the Safety indicator for the current value of Safety.
void ShowSafety(ProgramState& state);

}  // namespace sidewise
