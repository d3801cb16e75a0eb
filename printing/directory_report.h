#pragma once
// The report of one side alone, in name, date or size order.

#include "screen/program_state.h"

namespace sidewise {

// Prints the side's entries in the order of the report kind (1 or 4 name,
// 2 or 5 date, 3 or 6 size), each name as it is; a name too wide for its
// field stands whole on a line of its own above its entry line.
void DirectoryReport(ProgramState& state, Platform& platform, Side side, int kind);

}  // namespace sidewise
