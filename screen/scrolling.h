#pragma once
// Moving the window of the list area through the paired rows: one row at a
// time, one page, or to either end.

#include "screen/program_state.h"

namespace sidewise {

// Shows one earlier row at the top; false (and nothing changes) on the first row.
bool ScrollUp(ProgramState& state);
// Shows one later row at the bottom; false (and nothing changes) when no row lies below.
bool ScrollDown(ProgramState& state);
// Shows the page before or after the one shown: a whole page, or as many rows
// as remain that way; at the end the same page is drawn again.
void PageView(ProgramState& state, bool down);
// Shows the first page, or the last page (its last row on the last list row).
void PageToFirst(ProgramState& state);
void PageToLast(ProgramState& state);

}  // namespace sidewise
