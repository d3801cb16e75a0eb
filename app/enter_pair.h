#pragma once
// Moving both sides together through their trees: into the pair of
// subdirectories of a name, back to the parent pair, and reading both sides
// again from disk.

#include "screen/program_state.h"

namespace sidewise {

// Enters the directory under the bar on both sides: the same name under each
// side's directory, with the pattern's name part kept. A side without such a
// directory shows empty, its counts saying "NO DIRECTORY". ".." goes back as
// LeavePair does; "." and an entry that is no directory do nothing.
void EnterPair(ProgramState& state, Platform& platform, Selection& selection);

// Goes back to the parent directories of both sides, read anew, with the bar
// on the directory it came from. Nothing happens at the root.
void LeavePair(ProgramState& state, Platform& platform, Selection& selection);

// Reads both sides again from disk, keeping the bar on the same name (or the
// nearest row after it) and the window's first row where it can.
// Each of these keeps the marks of the directories it leaves and gives a
// directory shown again the marks of its entries that still exist, by name.
void ReadPairAgain(ProgramState& state, Platform& platform, Selection& selection);

}  // namespace sidewise
