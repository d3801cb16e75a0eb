#pragma once
// Keeping a listed entry in step with its file on disk: refreshed from what the
// disk holds, or taken out of its list when its file has gone.

#include "platform/files.h"
#include "dirmodel/dir_list.h"

namespace sidewise {

// True when the file found is the one the entry lists: the same device and
// inode (where the read knew them), size and last write to the second; for a
// directory, its identity alone.
[[nodiscard]] bool SameAsListed(const DirEntry& listed, const FoundEntry& found);

// Gives the entry what the disk holds now, its size counted in the list's
// bytes used; it keeps its name (a tree row's path).
void RefreshListed(DirList& list, Slot slot, const FoundEntry& found);

// The slot of the list's "." entry, 0 when it lists none.
[[nodiscard]] Slot DotOf(const DirList& list);

// Gives the list's "." entry what the disk holds now of its directory, whose
// date follows every entry made, removed or renamed in it; true when that
// changed it.
[[nodiscard]] bool RefreshDot(Files& files, DirList& list);

// Takes the entry out of its list: unlinked, its slot free, the count and the
// bytes used lowered.
void RemoveListed(DirList& list, Slot slot);

}  // namespace sidewise
