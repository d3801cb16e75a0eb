#pragma once
// The fixed frame of the main screen: title, paths, lines, divider, the mouse
// labels and the labels of the status area.

#include "screen/program_state.h"

namespace sidewise {

void DrawFrame(ProgramState& state);
void DrawMouseLabels(ProgramState& state);

}  // namespace sidewise
