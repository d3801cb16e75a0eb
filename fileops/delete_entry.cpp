#include <string>

#include "dirmodel/paths.h"
#include "fileops/entry_operations.h"
#include "fileops/messages.h"
#include "screen/status_area.h"
#include "screen/view.h"

namespace sidewise {

void DeleteEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  ColumnView& view = state.View(side);
  if (!RowShown(row, view.rowMap)) {
    ShowError(state, platform, code::kNothingToDelete);
    return;
  }
  DirList& list = state.List(side);
  const std::string path = DirectoryPart(list.path) + std::string(list[slot].name);
  const MessageCode result = list[slot].attr == attr::kDirectory
                                 ? platform.files.RemoveDirectory(path)
                                 : platform.files.DeleteFile(path);
  if (result != code::kOk) {
    ShowError(state, platform, result);
    return;
  }

  list[slot].deleted = true;
  const int column = ColumnOfSide(side);
  RemoveFromView(state, side, view.rowMap, column, slot, row);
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
