#pragma once
// The marks of a side's entries: set and cleared one at a time or all at once,
// with the side's marked count and bytes kept as they change, and kept by name
// while the side's directory is read again or left for another one.

#include <set>
#include <string>
#include <vector>

#include "dirmodel/dir_list.h"

namespace sidewise {

// True for an entry that a mark may choose: any but "." and "..".
[[nodiscard]] bool Markable(const DirEntry& entry);

// Marks or unmarks the entry of a slot ("." and ".." stay unmarked), keeping
// the side's marked count and bytes.
void SetMarked(DirList& list, Slot slot, bool marked);

// Unmarks every entry of the side.
void ClearMarks(DirList& list);

// The marks of one side's entries that are not shown now, by the whole path
// of their file (the side's directory part and the entry's name): a file
// shown again, in the same pair or another, in the directories or in the
// tree, gets its mark back.
struct MarksLeftBehind {
  std::set<std::string> paths;
};

// Keeps the whole paths of the side's marked entries.
void LeaveMarks(MarksLeftBehind& kept, const DirList& list);
// Marks the entries whose paths are kept, and forgets them and every path
// kept that the list would show if its file were still there: in its
// directory, or anywhere below it for a whole tree (`wholeTree`).
void TakeBackMarks(MarksLeftBehind& kept, DirList& list, bool wholeTree);

}  // namespace sidewise
