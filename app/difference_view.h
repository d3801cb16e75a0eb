#pragma once
// "V": the view of only the rows that differ. Every operation works in it; a
// row that no longer differs leaves it, and the bar stays on its entry or
// goes to the nearest row.

#include "screen/program_state.h"

namespace sidewise {

// Switches between all rows and only those that differ.
void SwitchDifferenceView(ProgramState& state);

// After a key while only differences show: the rows that no longer differ
// leave, the bar follows its entry, and the label says the counts anew.
void FollowDifferences(ProgramState& state);

}  // namespace sidewise
