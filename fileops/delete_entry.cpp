#include <string>

#include "dirmodel/paths.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"

namespace sidewise {

Outcome DeleteEntry(Files& files, DirList& list, Side side, Slot slot) {
  Outcome outcome;
  if (slot == 0) {
    outcome.message = code::kNothingToDelete;
    return outcome;
  }
  const std::string path = DirectoryPart(list.path) + std::string(list[slot].name);
  // Only the file that the row shows is deleted: one put in its place since
  // the side was read is shown instead, and one that has gone leaves the list.
  FoundEntry onDisk;
  MessageCode result = files.Lookup(path, onDisk);
  if (result == code::kOk && !SameAsListed(list[slot], onDisk)) {
    RefreshListed(list, slot, onDisk);
    outcome.refreshed = EntryRef{side, slot};
    outcome.message = code::kChangedSinceListed;
    return outcome;
  }
  if (result == code::kOk) {
    result = attr::IsDirectory(list[slot].attr) ? files.RemoveDirectory(path)
                                                : files.DeleteFile(path);
  }
  if (result == code::kOk || result == code::kFileNotFound) {
    RemoveListed(list, slot);
    outcome.removed = EntryRef{side, slot};
  }
  outcome.done = result == code::kOk;
  outcome.message = result;
  return outcome;
}

}  // namespace sidewise
