#pragma once
// Moving the view through the lists: one row at a time, or one page.

#include "screen/program_state.h"

namespace sidewise {

// Shows one earlier row at the top; with scroll false only row 6 is filled.
void ScrollUp(ProgramState& state, bool scroll);
// Shows one later row at the bottom; with scroll false only row 18 is filled.
void ScrollDown(ProgramState& state, bool scroll);
// Move the two top slots back or forward by up to 13 rows.
void PageUpAnchors(const ProgramState& state, Slot& topLeft, Slot& topRight);
void PageDownAnchors(const ProgramState& state, Slot& topLeft, Slot& topRight);
// Draws the page before or after the one shown, from the anchors above.
void PageView(ProgramState& state, bool down);

}  // namespace sidewise
