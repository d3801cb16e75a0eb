#pragma once
// The report of one side alone, in name, date or size order.

#include "screen/program_state.h"

namespace sidewise {

// Prints the side's entries in the order of the report kind (1 or 4 name,
// 2 or 5 date, 3 or 6 size).
void DirectoryReport(ProgramState& state, Platform& platform, Side side, int kind);

}  // namespace sidewise
