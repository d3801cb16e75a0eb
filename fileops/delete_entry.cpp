#include <string>

#include "dirmodel/paths.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"
#include "fileops/messages.h"
#include "screen/view.h"

namespace sidewise {

void DeleteEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  if (!RowShown(row, state.View(side).rowMap)) {
    ShowError(state, platform, code::kNothingToDelete);
    return;
  }
  DirList& list = state.List(side);
  const std::string path = DirectoryPart(list.path) + std::string(list[slot].name);
  // Only the file that the row shows is deleted: one put in its place since
  // the side was read is shown instead, and one that has gone leaves the list.
  FoundEntry onDisk;
  MessageCode result = platform.files.Lookup(path, onDisk);
  if (result == code::kOk && !SameAsListed(list[slot], onDisk)) {
    RefreshEntry(state, platform, side, slot, row, onDisk);
    ShowError(state, platform, code::kChangedSinceListed);
    return;
  }
  if (result == code::kOk) {
    result = attr::IsDirectory(list[slot].attr) ? platform.files.RemoveDirectory(path)
                                                : platform.files.DeleteFile(path);
  }
  if (result == code::kOk || result == code::kFileNotFound) {
    DropEntry(state, platform, side, slot, row);
  }
  if (result != code::kOk) ShowError(state, platform, result);
}

}  // namespace sidewise
