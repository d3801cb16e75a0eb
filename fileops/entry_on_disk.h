#pragma once
// Keeping a listed entry in step with its file on disk: refreshed from what the
// disk holds, or taken out of the list and the view when its file has gone.

#include "platform/files.h"
#include "screen/program_state.h"

namespace sidewise {

// True when the file found is the one the entry lists: the same device and
// inode (where the read knew them), size and last write to the second; for a
// directory, its identity alone.
[[nodiscard]] bool SameAsListed(const DirEntry& listed, const FoundEntry& found);

// Gives the entry on the row what the disk holds now (its size counted in the
// side's bytes used) and redraws the row, the pair colours, the bar on the
// entry's half and the counts.
void RefreshEntry(ProgramState& state, Platform& platform, Side side, Slot slot, int row,
                  const FoundEntry& found);

// Takes the entry on the row out of its list and the view: its half of the row
// blank, the row closed when the other half is empty too, the counts lowered.
// The slot becomes the entry that the bar's row shows afterwards.
void DropEntry(ProgramState& state, Platform& platform, Side side, Slot& slot, int row);

}  // namespace sidewise
