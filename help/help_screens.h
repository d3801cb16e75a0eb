#pragma once
// The three help pages of keys.

#include "screen/program_state.h"

namespace sidewise {

void HelpScreens(ProgramState& state, Platform& platform);

}  // namespace sidewise
