#include <string>

#include "dirmodel/read_directory.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"
#include "screen/view.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

// The attribute bytes that are never edited: a file that is only hidden or
// only system, a volume label, any directory.
bool RefusedAttribute(std::uint8_t bits) {
  return bits == attr::kHidden || bits == attr::kSystem || bits == attr::kVolume ||
         attr::IsDirectory(bits);
}

// The directory part of a side's path, up to and including its last "/".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only a regular file goes to the editor: a directory cannot be edited, and
// opening a FIFO or a device could block for ever or act on the device.
MessageCode RefusalOnDisk(Platform& platform, const std::string& fullName) {
  FoundEntry found;
  const MessageCode looked = platform.files.Lookup(fullName, found);
  if (looked != code::kOk) return looked;
  if ((found.attr & attr::kDirectory) != 0) return code::kCannotEdit;
  if ((found.attr & attr::kSystem) != 0) return code::kAccessDenied;
  return code::kOk;
}

}  // namespace

void EditEntry(ProgramState& state, Platform& platform, int column, Slot slot, int row) {
  const Side side = state.layout.SideAt(column);
  DirList& list = state.List(side);
  if (!ShowsEntry(state, side, row) || RefusedAttribute(list[slot].attr)) {
    ShowError(state, platform, code::kCannotEdit);
    return;
  }
  const std::string fullName = DirectoryOf(list.path) + std::string(list[slot].name);
  const MessageCode refusal = RefusalOnDisk(platform, fullName);
  if (refusal == code::kFileNotFound) {
    Slot shown = slot;  // the callers take the slot of the bar's row afresh
    DropEntry(state, platform, side, shown, row);
  }
  if (refusal != code::kOk) {
    ShowError(state, platform, refusal);
    return;
  }

  CellBuffer screenCopy;
  const int columns = state.screen.Columns();
  const int rows = state.screen.Rows();
  state.screen.SaveAndClear(screenCopy, 1, 1, columns, rows, state.colours.normalAttr);
  const EditOutcome outcome = platform.editor.RunEditor(fullName);
  state.screen.RestoreCells(screenCopy, 1, 1, columns, rows);
  // A file the editor cannot load is only refused: the program goes on.
  if (outcome == EditOutcome::kFailed) {
    ShowError(state, platform, platform.editor.FailureCode());
    return;
  }
  if (outcome != EditOutcome::kSaved) return;

  FoundEntry found;
  if (platform.files.Lookup(fullName, found) == code::kOk) {
    StoreFound(list, slot, found);  // a save gives the file a new inode
  }
  DrawRow(state, row);
  PaintBar(state, column, row);
}

}  // namespace sidewise
