#include "fileops/entry_on_disk.h"

#include "dirmodel/marks.h"
#include "dirmodel/name_order.h"
#include "dirmodel/paths.h"
#include "dirmodel/read_directory.h"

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

void RefreshListed(DirList& list, Slot slot, const FoundEntry& found) {
  list.bytesUsed += found.size - list[slot].size;
  // The listed name stays: in the tree view it is the path below the side.
  FoundEntry refreshed = found;
  refreshed.name = list[slot].name;
  StoreFound(list, slot, refreshed);
}

Slot DotOf(const DirList& list) {
  // "." sorts before every name but those led by a byte below "."; it is near the head.
  Slot dot = list[0].next;
  while (RealForward(list, dot) && NameBefore(list[dot].name, ".")) dot = list[dot].next;
  return RealForward(list, dot) && list[dot].name == "." ? dot : 0;
}

bool RefreshDot(Files& files, DirList& list) {
  const Slot dot = DotOf(list);
  FoundEntry found;
  if (dot == 0 || files.Lookup(DirectoryPart(list.path) + ".", found) != code::kOk) return false;
  const DirEntry& listed = list[dot];
  if (listed.stamp == found.stamp && listed.attr == found.attr) return false;
  RefreshListed(list, dot, found);
  return true;
}

void RemoveListed(DirList& list, Slot slot) {
  SetMarked(list, slot, false);  // the slot may be reused for another entry
  list[slot].deleted = true;
  Unlink(list, slot);
  list.count -= 1;
  list.bytesUsed -= list[slot].size;
}

}  // namespace sidewise
