#pragma once
// The marks of a side's entries: set and cleared one at a time or all at once,
// with the side's marked count and bytes kept as they change, and kept by name
// while the side's directory is read again or left for another one.

#include <map>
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

// The names of the marked entries of one side's directories while another
// directory is shown, by the side's path: a directory shown again gets them back.
struct MarksLeftBehind {
  std::map<std::string, std::vector<std::string>> byPath;
};

// Keeps the names of the side's marked entries under its path (and forgets
// what was kept there when none is marked).
void LeaveMarks(MarksLeftBehind& kept, const DirList& list);
// Marks the entries of the names kept under the side's path, those that still
// exist, and forgets them.
void TakeBackMarks(MarksLeftBehind& kept, DirList& list);

}  // namespace sidewise
