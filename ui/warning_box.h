#pragma once
// The YES/NO buttons of the warning box.

#include "screen/program_state.h"

namespace sidewise {

// Shows the YES and NO buttons and lets the user choose, with keys or the
// mouse; true for YES. The cells under the buttons are given back.
[[nodiscard]] bool ChooseYesNo(ProgramState& state, Platform& platform);

}  // namespace sidewise
