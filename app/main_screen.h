#pragma once
// The one render of the main screen from the comparison and the view state:
// the frame (title, paths, labels, the lit label), the list window with the
// bar, the counts, the Safety indicator and the detail line. The loop renders
// after every event; the grid sends only the cells that changed.

#include "screen/program_state.h"

namespace sidewise {

void RenderMainScreen(ProgramState& state);

// Writes the Safety indicator for the current value of Safety.
void ShowSafety(ProgramState& state);

}  // namespace sidewise
