/*
 * Builds delete and rename plans from a directory list alone, without touching the disk. A delete
 * records each entry's listed identity in its step, so that the executor can notice a change
 * before acting. Steps are ordered so that files go first and directories follow from the deepest
 * up.
 */
#include "fileops/plan_delete.h"

#include <algorithm>

#include "dirmodel/paths.h"

namespace sidewise {

namespace {

std::size_t Depth(std::string_view name) {
  return static_cast<std::size_t>(std::count(name.begin(), name.end(), '/'));
}

// A link to a directory is not one here: it is deleted like a file, and what it points to is left
// alone.
bool IsDirectoryEntry(const DirEntry& entry) {
  return attr::IsDirectory(entry.attr) && !entry.link;
}

}  // namespace

FileIdentity ListedIdentity(const DirEntry& entry) {
  FileIdentity found;
  found.exists = !entry.link;
  found.symbolicLink = entry.link;
  found.directory = IsDirectoryEntry(entry);
  found.regular = !found.directory && !entry.link;
  found.device = entry.device;
  found.inode = entry.inode;
  found.size = entry.size;
  found.lastWrite = FileTime{entry.stamp, entry.nanoseconds};
  return found;
}

Plan PlanDelete(const DirList& list, Side side, const std::vector<Slot>& slots) {
  Plan plan;
  plan.operation = "delete";
  plan.origins = slots.size();
  plan.coveredBy.resize(slots.size());
  std::vector<std::size_t> order;
  std::vector<std::size_t> directories;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    // `k` is the position in `slots`, not the slot itself; it becomes the step's origin, and each
    // origin covers itself.
    plan.coveredBy[k] = k;
    (IsDirectoryEntry(list[slots[k]]) ? directories : order).push_back(k);
  }
  // Deepest first; of one depth, the later name first.
  std::sort(directories.begin(), directories.end(), [&](std::size_t a, std::size_t b) {
    const std::string_view first(list[slots[a]].name);
    const std::string_view second(list[slots[b]].name);
    // A directory must be empty when its turn comes: "a/b" with depth 1 goes before "a" with depth
    // 0.
    if (Depth(first) != Depth(second)) return Depth(first) > Depth(second);
    return first > second;
  });
  order.insert(order.end(), directories.begin(), directories.end());
  const std::string directory = DirectoryPart(list.path);
  for (const std::size_t k : order) {
    const DirEntry& entry = list[slots[k]];
    Step step;
    step.kind = IsDirectoryEntry(entry) ? StepKind::kRemoveDirectory : StepKind::kDeleteFile;
    step.side = side;
    step.name = std::string(entry.name);
    step.source = directory + step.name;
    step.sourceFound = ListedIdentity(entry);
    step.origin = k;
    plan.steps.push_back(std::move(step));
  }
  return plan;
}

Plan PlanRename(const DirList& list, Side side, Slot slot, const std::string& newName) {
  Plan plan;
  plan.operation = "rename";
  plan.origins = 1;
  plan.coveredBy = {0};
  const std::string oldName(list[slot].name);
  const std::string directory = DirectoryPart(list.path);
  Step step;
  step.kind = StepKind::kRename;
  step.side = side;
  step.name = oldName;
  step.source = directory + oldName;
  // `newName` replaces only the last part of the name: "sub/old" renamed to "new" becomes
  // "sub/new" below the list's directory.
  step.target = directory + std::string(ParentOf(oldName)) + newName;
  plan.steps.push_back(std::move(step));
  return plan;
}

}  // namespace sidewise
