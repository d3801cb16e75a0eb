#pragma once
// Pairing the two name-ordered sides row by row: equal names share a row.

#include <string_view>

#include "dirmodel/dir_list.h"

namespace sidewise {

enum class RowKind { kLeftOnly = 0, kRightOnly = 1, kBoth = 2, kNone = 3 };

// Both for equal names, RightOnly when the left name is greater, LeftOnly when
// it is smaller, in the name order (name_order.h).
[[nodiscard]] RowKind CompareNames(std::string_view left, std::string_view right);

// One row of the merge: which entries stand on it.
struct MergedRow {
  RowKind kind = RowKind::kNone;
  Slot left = 0;   // the left entry, when kind is kLeftOnly or kBoth
  Slot right = 0;  // the right entry, when kind is kRightOnly or kBoth
};

// The next row below, from the candidates l and r (entries when next > 0);
// moves each candidate that was placed on the row to its next.
[[nodiscard]] MergedRow MergeDown(const DirList& leftList, const DirList& rightList, Slot& l,
                                  Slot& r);

// The next row above, from the candidates l and r (entries when prev >= 0);
// moves each candidate that was placed on the row to its prev. kind is kBoth,
// kLeftOnly or kRightOnly by which halves the row fills, kNone when nothing is above.
[[nodiscard]] MergedRow MergeUp(const DirList& leftList, const DirList& rightList, Slot& l,
                                Slot& r);


// True when the left stamp is the newer one (stamps compare as whole seconds).
[[nodiscard]] bool LeftIsNewer(std::int64_t leftStamp, std::int64_t rightStamp);

}  // namespace sidewise
