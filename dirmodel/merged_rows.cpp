#include "dirmodel/merged_rows.h"

#include <algorithm>

#include "dirmodel/pairing.h"

namespace sidewise {

PairedRows PairAll(const DirList& left, const DirList& right) {
  PairedRows rows;
  // Room for the most rows there can be, set aside once: the rows never move,
  // and the room they do not take is never touched.
  rows.reserve(static_cast<std::size_t>(left.count) + static_cast<std::size_t>(right.count));
  Slot l = left[0].next;
  Slot r = right[0].next;
  for (;;) {
    const MergedRow merged = MergeDown(left, right, l, r);
    if (merged.kind == RowKind::kNone) return rows;
    PairedRow row;
    if (merged.kind != RowKind::kRightOnly) row.left = merged.left;
    if (merged.kind != RowKind::kLeftOnly) row.right = merged.right;
    rows.push_back(row);
  }
}

std::string_view NameOfRow(const DirList& left, const DirList& right, const PairedRow& row) {
  return row.left != kNoEntry ? left[row.left].name.View() : right[row.right].name.View();
}

std::size_t RowAtOrAfter(const PairedRows& rows, const DirList& left, const DirList& right,
                         std::string_view name) {
  const auto found = std::partition_point(rows.begin(), rows.end(), [&](const PairedRow& row) {
    return CompareNames(NameOfRow(left, right, row), name) == RowKind::kLeftOnly;
  });
  return static_cast<std::size_t>(found - rows.begin());
}

NearestEntry FindNearestEntry(const PairedRows& rows, const DirList& list, Side side,
                              std::size_t row) {
  if (rows.empty()) return {};
  const std::size_t last = rows.size() - 1;
  row = std::min(row, last);
  if (!RealForward(list, list[0].next)) return {0, 0, last};  // the side has no entries
  std::size_t up = row + 1;  // one past the next row to look at above
  std::size_t down = row + 1;  // the next row to look at below
  // Looking both ways finds the answer at the distance of the nearest entry:
  // one below tells it by its predecessor in the list.
  while (up > 0 || down <= last) {
    if (up > 0) {
      --up;
      if (const Slot slot = rows[up].Of(side); slot != kNoEntry) return {slot, up, down - 1};
    }
    if (down <= last) {
      if (const Slot slot = rows[down].Of(side); slot != kNoEntry) {
        return {list[slot].prev, up, down - 1};
      }
      ++down;
    }
  }
  return {0, 0, last};
}

Slot EntryAtOrAbove(const PairedRows& rows, const DirList& list, Side side, std::size_t row) {
  return FindNearestEntry(rows, list, side, row).slot;
}

bool SideHasEntryBefore(const PairedRows& rows, const DirList& list, Side side, std::size_t row) {
  return row > 0 && EntryAtOrAbove(rows, list, side, row - 1) != 0;
}

}  // namespace sidewise
