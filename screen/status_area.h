#pragma once
// The six numbers of the status area: files found, bytes used, bytes free.

#include "screen/program_state.h"

namespace sidewise {

void ShowCounts(ProgramState& state, Platform& platform);

}  // namespace sidewise
