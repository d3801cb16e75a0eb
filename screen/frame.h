#pragma once
// The fixed frame of the main screen: title, paths, lines, divider, the mouse
// labels and the labels of the status area.

#include <string>

#include "screen/program_state.h"

namespace sidewise {

void DrawFrame(ProgramState& state);
// The render's frame: drawn as DrawFrame does, or, when it is drawn from the
// same inputs as the kept frame, copied from it but for the list rows' halves
// and divider, which the render draws whole next (cheap per key).
void DrawKeptFrame(ProgramState& state);
void DrawMouseLabels(ProgramState& state);
// The text centred on the help row: "Press F1 For Help", or how many rows
// differ out of how many ("12 of 340 differ") while only differences show.
[[nodiscard]] std::string HelpLabelText(const ProgramState& state);
void DrawHelpLabel(ProgramState& state);

}  // namespace sidewise
