#pragma once
// Moving both sides together through their trees: into the pair of
// subdirectories of a name, back to the parent pair, reading both sides again
// from disk, and switching between their directories and their whole trees.
// Each reads in the current view and gives what the detail row tells until
// the next key (the directories of a tree that could not be read, a reading
// stopped with Esc), or nothing.

#include <string>

#include "screen/program_state.h"

namespace sidewise {

// Enters the directory under the bar on both sides: the same name under each
// side's directory, with the pattern's name part kept. A side without such a
// directory shows empty, its counts saying "NO DIRECTORY". ".." goes back as
// LeavePair does; "." and an entry that is no directory do nothing. In the
// tree view a directory row ("a/b") is entered whole and the view stays a tree.
std::string EnterPair(ProgramState& state, Platform& platform);

// Goes back to the parent directories of both sides, read anew, with the bar
// on the directory it came from. Nothing happens at the root.
std::string LeavePair(ProgramState& state, Platform& platform);

// Reads both sides again from disk, keeping the bar on the same name (or the
// nearest row after it) and the window's first row where it can.
// Each of these keeps the marks of the directories it leaves and gives a
// directory shown again the marks of its entries that still exist, by name.
std::string ReadPairAgain(ProgramState& state, Platform& platform);
// Shows lists brought up to date without a read as ReadPairAgain shows what it reads.
std::string ShowPairAgain(ProgramState& state, Platform& platform, DirList left, DirList right);


// "T": the whole trees below both directories, each entry named by its path
// relative to its side, or back to the directories alone; the bar stays on
// its name (leaving the trees: on the directory that holds it). A reading
// stopped with Esc or refused changes nothing.
std::string SwitchTreeView(ProgramState& state, Platform& platform);

}  // namespace sidewise
