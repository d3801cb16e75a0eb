#pragma once
// The side-by-side report of both directories, paired by name.

#include "screen/program_state.h"

namespace sidewise {

// Prints both sides in name order, a pair on one row, a pair whose stamp or
// size differ with both names in lower case.
void ComparisonReport(ProgramState& state, Platform& platform);

}  // namespace sidewise
