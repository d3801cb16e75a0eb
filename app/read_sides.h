#pragma once
// Reading both sides' directories, then sorting and linking them by name.
// Leaves its outcome in startError.

#include "screen/program_state.h"

namespace sidewise {

void ReadSides(ProgramState& state, Platform& platform);

}  // namespace sidewise
