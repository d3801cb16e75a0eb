#include "fileops/entry_on_disk.h"

#include "dirmodel/read_directory.h"
#include "screen/status_area.h"
#include "screen/view.h"

namespace sidewise {

bool SameAsListed(const DirEntry& listed, const FoundEntry& found) {
  const bool identityKnown = listed.inode != 0 || listed.device != 0;
  if (identityKnown && (listed.inode != found.inode || listed.device != found.device)) {
    return false;
  }
  // A directory's size and time follow what it holds; removing it takes only
  // an empty one, so only its identity tells whether it is the one listed.
  if (attr::IsDirectory(listed.attr) && attr::IsDirectory(found.attr)) return true;
  return listed.size == found.size && listed.stamp == found.stamp;
}

void RefreshEntry(ProgramState& state, Platform& platform, Side side, Slot slot, int row,
                  const FoundEntry& found) {
  DirList& list = state.List(side);
  list.bytesUsed += found.size - list[slot].size;
  StoreFound(list, slot, found);
  const int column = ColumnOfSide(side);
  WriteEntryRow(state, side, row, column, slot);
  const Side other = OtherSide(side);
  if (RowShown(row, state.View(other).rowMap)) RestoreRowColour(state, ColumnOfSide(other), row);
  PaintBar(state, column, row);
  ShowCounts(state, platform);
}

void DropEntry(ProgramState& state, Platform& platform, Side side, Slot& slot, int row) {
  DirList& list = state.List(side);
  list[slot].deleted = true;
  const int column = ColumnOfSide(side);
  RemoveFromView(state, side, state.View(side).rowMap, column, slot, row);
  if (RowShown(row, state.View(OtherSide(side)).rowMap)) {
    PaintBar(state, column, row);  // the bar stays on the blank half
  } else {
    CloseGap(state, side, row, column);
  }
  list.count -= 1;
  list.bytesUsed -= list[slot].size;
  ShowCounts(state, platform);
  slot = SlotAtRowOf(state, side, row);
}

}  // namespace sidewise
