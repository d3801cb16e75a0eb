#pragma once
// The print command: the printer-ready test, then the print menu and a report.

#include "screen/program_state.h"

namespace sidewise {

void PrintCommand(ProgramState& state, Platform& platform);

}  // namespace sidewise
