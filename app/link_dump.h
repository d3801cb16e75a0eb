#pragma once
// A diagnostic listing of the links of both tables, on the printer.

#include "screen/program_state.h"

namespace sidewise {

void DumpLinks(ProgramState& state, Platform& platform);

}  // namespace sidewise
