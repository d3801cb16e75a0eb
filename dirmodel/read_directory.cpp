/*
 * Fills one side's table from a single directory search: ReadDirectory drives the search and hands
 * each entry it keeps to StoreFound, which writes it into the next slot.
 */
#include "dirmodel/read_directory.h"

#include <memory>

namespace sidewise {

void StoreFound(DirList& list, Slot slot, const FoundEntry& found) {
  SetEntry(list, slot, found.name, found.size, found.stamp, found.attr);
  list[slot].inode = found.inode;
  list[slot].device = found.device;
  list[slot].nanoseconds = found.nanoseconds;
  if (found.link) SetLinkText(list, slot, found.linkText);
}

ReadResult ReadDirectory(Files& files, DirList& list, std::stop_token stop,
                         const ExcludePatterns& leaveOut) {
  ReadResult result;
  FoundEntry entry;
  std::unique_ptr<DirectorySearch> search;
  result.code = files.FindFirst(list.path, attr::kAll, entry, search);
  if (result.code != code::kOk) return result;
  do {
    if (entry.name != "." && entry.name != ".." &&
        leaveOut.LeavesOut(entry.name, attr::IsDirectory(entry.attr) && !entry.link)) {
      // In a do-while this jumps to the condition, so the search still moves on to the next entry.
      continue;
    }
    // Raised before the store, so the first entry lands in slot 1.
    ++result.count;
    ReserveSlots(list, static_cast<std::size_t>(result.count) + 1);
    StoreFound(list, result.count, entry);
    list.bytesUsed += entry.size;
  } while (!stop.stop_requested() && search->Next(entry) == code::kOk);
  return result;
}

}  // namespace sidewise
