#pragma once
// The six numbers of the status area: files found, bytes used, bytes free.

#include "screen/program_state.h"

namespace sidewise {

// Reads both sides' bytes free from the disk and draws the numbers.
void ShowCounts(ProgramState& state, Platform& platform);
// Draws the numbers: the counts from the lists, the bytes free as last read.
void DrawCounts(ProgramState& state);

}  // namespace sidewise
