#pragma once
// The rows of the comparison: both sides paired by name, one row per name,
// with a left slot, a right slot, or both.

#include <cstddef>
#include <string_view>
#include <vector>

#include "dirmodel/dir_list.h"

namespace sidewise {

// No entry on that half of a row (slot 0 is the head sentinel, never an entry).
inline constexpr Slot kNoEntry = 0;

// One row: the entry of each side that stands on it, or kNoEntry.
struct PairedRow {
  Slot left = kNoEntry;
  Slot right = kNoEntry;

  [[nodiscard]] Slot Of(Side side) const { return side == Side::kLeft ? left : right; }
  [[nodiscard]] Slot& Of(Side side) { return side == Side::kLeft ? left : right; }
  [[nodiscard]] bool Empty() const { return left == kNoEntry && right == kNoEntry; }
  friend bool operator==(const PairedRow&, const PairedRow&) = default;
};

using PairedRows = std::vector<PairedRow>;

// Every row of the merge of both name-ordered sides, first to last.
[[nodiscard]] PairedRows PairAll(const DirList& left, const DirList& right);

// The name that a row stands for.
[[nodiscard]] std::string_view NameOfRow(const DirList& left, const DirList& right,
                                         const PairedRow& row);

// The first row whose name is not before `name` (rows.size() when there is none).
[[nodiscard]] std::size_t RowAtOrAfter(const PairedRows& rows, const DirList& left,
                                       const DirList& right, std::string_view name);

// The nearest entry of the side on the row or above it, else the head sentinel:
// the predecessor after which an entry for that row is linked in.
[[nodiscard]] Slot EntryAtOrAbove(const PairedRows& rows, const DirList& list, Side side,
                                  std::size_t row);

// EntryAtOrAbove with the rows around `row` that have the same answer: every
// row from `lowest` to `highest` (both within the rows). The search looks both
// ways and stops at the nearest entry of the side.
struct NearestEntry {
  Slot slot = 0;
  std::size_t lowest = 0;
  std::size_t highest = 0;
};
[[nodiscard]] NearestEntry FindNearestEntry(const PairedRows& rows, const DirList& list, Side side,
                                            std::size_t row);

// True when the side has an entry on a row before `row`.
[[nodiscard]] bool SideHasEntryBefore(const PairedRows& rows, const DirList& list, Side side,
                                      std::size_t row);

}  // namespace sidewise
