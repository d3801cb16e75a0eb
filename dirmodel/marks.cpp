#include "dirmodel/marks.h"

#include <unordered_set>

namespace sidewise {

bool Markable(const DirEntry& entry) {
  return entry.name != "." && entry.name != "..";
}

void SetMarked(DirList& list, Slot slot, bool marked) {
  DirEntry& entry = list[slot];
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
  std::vector<std::string> names;
  for (const Slot slot : MarkedSlots(list)) names.emplace_back(list[slot].name);
  if (names.empty()) {
    kept.byPath.erase(list.path);
  } else {
    kept.byPath[list.path] = std::move(names);
  }
}

void TakeBackMarks(MarksLeftBehind& kept, DirList& list) {
  const auto found = kept.byPath.find(list.path);
  if (found == kept.byPath.end()) return;
  const std::unordered_set<std::string_view> names(found->second.begin(), found->second.end());
  for (Slot slot = list[0].next; RealForward(list, slot); slot = list[slot].next) {
    if (names.contains(list[slot].name)) SetMarked(list, slot, true);
  }
  kept.byPath.erase(found);
}

}  // namespace sidewise
