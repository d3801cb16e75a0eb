/*
 * Keeps comparison results in a map keyed by left and right slot, each with marks of both entries
 * as they were when it was kept. Find checks the marks against the tables at lookup, so a result
 * stops counting once an entry changes size, stamp, inode or device. Known reduces the result to
 * what StateOfSlots needs for a row.
 */
#include "dirmodel/pair_comparisons.h"

namespace sidewise {

void PairComparisons::Keep(const DirList& left, const DirList& right, Slot leftSlot, Slot rightSlot,
                           const ContentsResult& result) {
  // A stopped comparison leaves an earlier result of the pair in place.
  if (result.verdict == ContentsVerdict::kStopped) return;
  kept_[{leftSlot, rightSlot}] = Kept{result, MarkOf(left[leftSlot]), MarkOf(right[rightSlot])};
}

const ContentsResult* PairComparisons::Find(const DirList& left, const DirList& right,
                                            Slot leftSlot, Slot rightSlot) const {
  const auto found = kept_.find({leftSlot, rightSlot});
  if (found == kept_.end()) return nullptr;
  const Kept& kept = found->second;
  if (kept.left != MarkOf(left[leftSlot]) || kept.right != MarkOf(right[rightSlot])) {
    return nullptr;
  }
  // Points into the map: a later Keep for the pair overwrites it, and forgetting the pair ends it.
  return &kept.result;
}

KnownContents PairComparisons::Known(const DirList& left, const DirList& right, Slot leftSlot,
                                     Slot rightSlot) const {
  const ContentsResult* result = Find(left, right, leftSlot, rightSlot);
  if (result == nullptr) return KnownContents::kUnknown;
  switch (result->verdict) {
    case ContentsVerdict::kSame: return KnownContents::kSame;
    case ContentsVerdict::kDiffer: return KnownContents::kDiffer;
    default: return KnownContents::kUnknown;
  }
}

void PairComparisons::ForgetEntry(Side side, Slot slot) {
  // One slot may stand in several pairs, so the whole map is searched.
  std::erase_if(kept_, [&](const auto& pair) {
    return (side == Side::kLeft ? pair.first.first : pair.first.second) == slot;
  });
}

RowState StateOfSlots(const DirList& left, const DirList& right, Slot leftSlot, Slot rightSlot,
                      const PairComparisons& results, const DateTolerance& tolerance) {
  // Slot 0 means an empty half, so results are looked up only when both slots are filled.
  const bool pair = leftSlot != 0 && rightSlot != 0;
  return StateOfRow(
      leftSlot != 0 ? &left[leftSlot] : nullptr, rightSlot != 0 ? &right[rightSlot] : nullptr,
      pair ? results.Known(left, right, leftSlot, rightSlot) : KnownContents::kUnknown, tolerance);
}

}  // namespace sidewise
