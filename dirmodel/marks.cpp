/*
 * Changes marks together with the side's marked totals, and carries them across a new reading of
 * the directory as full paths, because slot numbers need not survive it.
 */
#include "dirmodel/marks.h"

#include <string>

#include "dirmodel/paths.h"

namespace sidewise {

bool Markable(const DirEntry& entry) {
  return entry.name != "." && entry.name != "..";
}

void SetMarked(DirList& list, Slot slot, bool marked) {
  DirEntry& entry = list[slot];
  // Leaving early when nothing changes keeps an entry from being counted twice.
  if (entry.marked == marked || (marked && !Markable(entry))) return;
  entry.marked = marked;
  const int step = marked ? 1 : -1;
  list.markedCount += step;
  list.markedBytes += step * entry.size;
}

void ClearMarks(DirList& list) {
  for (DirEntry& entry : list.slots) entry.marked = false;
  list.markedCount = 0;
  list.markedBytes = 0;
}

void LeaveMarks(MarksLeftBehind& kept, const DirList& list) {
  const std::string directory = DirectoryPart(list.path);
  for (const Slot slot : MarkedSlots(list)) {
    kept.paths.insert(directory + std::string(list[slot].name));
  }
}

void TakeBackMarks(MarksLeftBehind& kept, DirList& list, bool wholeTree) {
  if (kept.paths.empty()) return;
  const std::string directory = DirectoryPart(list.path);
  for (Slot slot = list[0].next; RealForward(list, slot); slot = list[slot].next) {
    if (kept.paths.erase(directory + std::string(list[slot].name)) != 0) {
      SetMarked(list, slot, true);
    }
  }
  std::erase_if(kept.paths, [&](const std::string& path) {
    // For the directory "/a/", "/a/x" is forgotten but "/a/b/x" stays kept unless wholeTree is
    // set, as a plain listing says nothing about deeper files.
    return path.starts_with(directory) &&
           (wholeTree || path.find('/', directory.size()) == std::string::npos);
  });
}

}  // namespace sidewise
