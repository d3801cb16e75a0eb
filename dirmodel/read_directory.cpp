#include "dirmodel/read_directory.h"

#include <memory>

namespace sidewise {

ReadResult ReadDirectory(Files& files, DirList& list, std::stop_token stop) {
  ReadResult result;
  FoundEntry entry;
  std::unique_ptr<DirectorySearch> search;
  result.code = files.FindFirst(list.path, attr::kAll, entry, search);
  if (result.code != code::kOk) return result;
  do {
    ++result.count;
    ReserveSlots(list, static_cast<std::size_t>(result.count) + 1);
    SetEntry(list, result.count, entry.name, entry.size, entry.stamp, entry.attr);
    list.bytesUsed += entry.size;
  } while (!stop.stop_requested() && search->Next(entry) == code::kOk);
  return result;
}

}  // namespace sidewise
