#include <string>

#include "dirmodel/paths.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"
#include "fileops/messages.h"
#include "fileops/transfer_entry.h"

namespace sidewise {

std::uint16_t MoveEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  const TransferOutcome outcome = TransferEntry(state, platform, slot, row, side, true);
  if (outcome.result != kCopyDone) return outcome.result;

  DirList& list = state.List(side);
  if (!outcome.renamed) {
    // The source goes only while it is still the file that was copied.
    const std::string path = DirectoryPart(list.path) + std::string(list[slot].name);
    FileIdentity now;
    const MessageCode looked = platform.files.Identify(path, now);
    if (looked != code::kOk) {
      ShowError(state, platform, looked);
      return kCopyDone;
    }
    if (!Unchanged(outcome.copied, now)) {
      ShowError(state, platform, code::kSourceChanged);
      return kCopyDone;
    }
    const MessageCode deleted = platform.files.DeleteFile(path);
    if (deleted != code::kOk) {
      ShowError(state, platform, deleted);
      return kCopyDone;
    }
  }

  // The target half shows the file now, so the row stays, and the bar with it.
  DropEntry(state, platform, side, slot, row);
  return kCopyDone;
}

}  // namespace sidewise
