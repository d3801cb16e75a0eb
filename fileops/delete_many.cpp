/*
 * Splits the slots into files and directories, sorts the directories so that children come before
 * their parents, then runs DeleteEntry on each slot in turn and tallies the outcomes in one
 * summary.
 */
#include "fileops/delete_many.h"

#include <algorithm>

#include "fileops/entry_operations.h"

namespace sidewise {

namespace {

// Counts the slashes of a tree row's path: "css/img/a.png" gives 2, "css" gives 0.
std::size_t Depth(std::string_view name) {
  return static_cast<std::size_t>(std::count(name.begin(), name.end(), '/'));
}

}  // namespace

DeleteSummary DeleteMany(Files& files, DirList& list, Side side, const std::vector<Slot>& slots) {
  std::vector<Slot> order;
  std::vector<Slot> directories;
  for (const Slot slot : slots) {
    (attr::IsDirectory(list[slot].attr) ? directories : order).push_back(slot);
  }
  // Deepest first; of one depth, the later name first.
  std::sort(directories.begin(), directories.end(), [&list](Slot a, Slot b) {
    const std::string_view first(list[a].name);
    const std::string_view second(list[b].name);
    if (Depth(first) != Depth(second)) return Depth(first) > Depth(second);
    return first > second;
  });
  order.insert(order.end(), directories.begin(), directories.end());

  DeleteSummary summary;
  for (const Slot slot : order) {
    // Name and kind are read before the delete, since DeleteEntry may refresh the entry or unlink
    // it and free its slot.
    const std::string name(list[slot].name);
    const bool directory = attr::IsDirectory(list[slot].attr);
    const Outcome outcome = DeleteEntry(files, list, side, slot);
    if (outcome.done) {
      ++summary.deleted;
      ++(directory ? summary.directories : summary.files);
      summary.done.push_back(slot);
    } else if (outcome.message == code::kDirectoryNotEmpty) {
      ++summary.kept;
    } else {
      ++summary.failed;
      // Later faults only raise the count, so the name stays paired with the first fault.
      if (summary.firstFault == code::kOk) {
        summary.firstFault = outcome.message;
        summary.firstFaultName = name;
      }
    }
  }
  return summary;
}

}  // namespace sidewise
