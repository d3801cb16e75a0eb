/*
 * Merges two name-ordered lists into rows, one row per call, along next going down or prev going
 * up. The caller's l and r carry the position between calls: a candidate not placed on this row
 * stays for a later one. Both lists must be linked in name order, or equal names may miss each
 * other.
 */
#include "dirmodel/pairing.h"

#include "dirmodel/name_order.h"

namespace sidewise {

RowKind CompareNames(std::string_view left, std::string_view right) {
  const int order = CompareInNameOrder(left, right);
  if (order == 0) return RowKind::kBoth;
  return order > 0 ? RowKind::kRightOnly : RowKind::kLeftOnly;
}

MergedRow MergeDown(const DirList& leftList, const DirList& rightList, Slot& l, Slot& r) {
  const bool leftReal = RealForward(leftList, l);
  const bool rightReal = RealForward(rightList, r);
  if (!leftReal && !rightReal) return MergedRow{};
  RowKind kind = RowKind::kLeftOnly;
  if (leftReal && rightReal) {
    // Left "a", "c" and right "b", "c" give the rows "a" alone, "b" alone, then "c" on both sides.
    kind = CompareNames(leftList[l].name, rightList[r].name);
  } else if (rightReal) {
    kind = RowKind::kRightOnly;
  }
  MergedRow row{kind, 0, 0};
  if (kind != RowKind::kRightOnly) {
    row.left = l;
    l = leftList[l].next;
  }
  if (kind != RowKind::kLeftOnly) {
    row.right = r;
    r = rightList[r].next;
  }
  return row;
}

MergedRow MergeUp(const DirList& leftList, const DirList& rightList, Slot& l, Slot& r) {
  const bool leftReal = RealBackward(leftList, l);
  const bool rightReal = RealBackward(rightList, r);
  if (!leftReal && !rightReal) return MergedRow{};
  RowKind kind = leftReal ? RowKind::kLeftOnly : RowKind::kRightOnly;
  if (leftReal && rightReal) {
    // Going upward the greater name comes first.
    switch (CompareNames(leftList[l].name, rightList[r].name)) {
      case RowKind::kBoth: kind = RowKind::kBoth; break;
      // Here the left name is greater: left "b" against right "a" places "b" and leaves "a" for a
      // row above.
      case RowKind::kRightOnly: kind = RowKind::kLeftOnly; break;
      default: kind = RowKind::kRightOnly; break;
    }
  }
  MergedRow row{kind, 0, 0};
  if (kind != RowKind::kRightOnly) {
    row.left = l;
    l = leftList[l].prev;
  }
  if (kind != RowKind::kLeftOnly) {
    row.right = r;
    r = rightList[r].prev;
  }
  return row;
}

// Equal stamps give false, so false alone does not make the right one newer.
bool LeftIsNewer(std::int64_t leftStamp, std::int64_t rightStamp) {
  return leftStamp > rightStamp;
}

}  // namespace sidewise
