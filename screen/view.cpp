#include "screen/view.h"

#include <algorithm>
#include <string>

#include "dirmodel/name_order.h"
#include "platform/utf8.h"
#include "screen/row_look.h"

namespace sidewise {

namespace {

// Writes one half of a screen row: the entry's row text or blanks, in its colour.
void DrawHalf(ProgramState& state, const PairedRow* row, Side side, int screenRow) {
  const Slot slot = row != nullptr ? row->Of(side) : kNoEntry;
  // A row never passes its cells, whatever the entry holds.
  const Layout& layout = state.layout;
  std::u32string cells = slot != kNoEntry
                             ? CellChars(RowText(state.List(side)[slot], static_cast<std::size_t>(layout.nameCells)))
                             : std::u32string();
  ResizeCells(cells, static_cast<std::size_t>(layout.columnWidth));
  const std::uint8_t attr = row != nullptr ? HalfAttr(state, *row, side) : state.colours.listAttr;
  state.screen.PutText(layout.ColumnOf(side), screenRow, cells, attr);
}

const PairedRow* RowShownAt(const ProgramState& state, int row) {
  if (!state.layout.OnListRow(row)) return nullptr;
  const std::size_t index = RowIndexAt(state, row);
  return index < state.rows.size() ? &state.rows[index] : nullptr;
}

}  // namespace

void PairRows(ProgramState& state) {
  state.rows = PairAll(state.left, state.right);
  ++state.rowsVersion;
  if (!state.onlyDifferences) return;
  state.allRows = state.rows.size();
  DropRowsThatNoLongerDiffer(state);
}

bool DropRowsThatNoLongerDiffer(ProgramState& state) {
  if (!state.onlyDifferences) return false;
  const std::size_t before = state.rows.size();
  std::erase_if(state.rows, [&](const PairedRow& row) { return !RowIsDifference(state, row); });
  if (state.rows.size() == before) return false;
  ++state.rowsVersion;
  return true;
}

void ShowFromFirstRow(ProgramState& state) {
  PairRows(state);
  state.view.first = 0;
  DrawList(state);
}

void DrawList(ProgramState& state) {
  for (int row = kFirstListRow; row <= state.layout.lastListRow; ++row) DrawRow(state, row);
}

void DrawRow(ProgramState& state, int row) {
  const PairedRow* shown = RowShownAt(state, row);
  DrawHalf(state, shown, Side::kLeft, row);
  DrawHalf(state, shown, Side::kRight, row);
  if (state.layout.OnListRow(row)) {
    state.screen.PutText(state.layout.dividerColumn, row, DividerCells(state, shown), kDividerAttr);
  }
}

void PaintBar(ProgramState& state, int column, int row) {
  const std::uint8_t attr = BarAttrOf(state, RowShownAt(state, row), state.layout.SideAt(column));
  state.screen.PaintAttr(column, row, state.layout.columnWidth, attr);
}

void LiftBar(ProgramState& state, int column, int row) {
  const PairedRow* shown = RowShownAt(state, row);
  const Side side = state.layout.SideAt(column);
  const std::uint8_t attr =
      shown != nullptr ? HalfAttr(state, *shown, side) : state.colours.listAttr;
  state.screen.PaintAttr(column, row, state.layout.columnWidth, attr);
}

std::size_t RowIndexAt(const ProgramState& state, int row) {
  return state.view.first + static_cast<std::size_t>(row - kFirstListRow);
}

bool ShowsEntry(const ProgramState& state, Side side, int row) {
  const PairedRow* shown = RowShownAt(state, row);
  return shown != nullptr && shown->Of(side) != kNoEntry;
}

namespace {

Slot NearestOnRows(const ProgramState& state, Side side, int row);

}  // namespace

Slot SlotAtRowOf(const ProgramState& state, Side side, int row) {
  const Slot found = NearestOnRows(state, side, row);
  const PairedRows& rows = state.rows;
  if (!state.onlyDifferences || rows.empty()) return found;
  // Rows that do not differ are left out: entries of the side may stand
  // between the one found and this row's name; an entry is linked in after
  // the last entry whose name is before the row's.
  const std::size_t index = std::min(RowIndexAt(state, row), rows.size() - 1);
  if (rows[index].Of(side) != kNoEntry) return found;
  const DirList& list = state.List(side);
  const std::string_view name = NameOfRow(state.left, state.right, rows[index]);
  Slot slot = found;
  while (slot != 0 && !NameBefore(list[slot].name, name)) slot = list[slot].prev;
  while (RealForward(list, list[slot].next) && NameBefore(list[list[slot].next].name, name)) {
    slot = list[slot].next;
  }
  return slot;
}

namespace {

Slot NearestOnRows(const ProgramState& state, Side side, int row) {
  const PairedRows& rows = state.rows;
  if (rows.empty()) return 0;
  const std::size_t index = std::min(RowIndexAt(state, row), rows.size() - 1);
  if (const Slot own = rows[index].Of(side); own != kNoEntry) return own;
  // A blank cell: the answer of the previous lookup holds for a span of rows,
  // and the bar moves by a row or a page, so a lookup rarely searches far.
  ProgramState::RememberedEntry& remembered = state.nearest[side == Side::kLeft ? 0 : 1];
  NearestEntry& found = remembered.found;
  const bool current = remembered.version == state.rowsVersion + 1;
  if (current && index >= found.lowest && index <= found.highest) return found.slot;
  if (current && index > found.highest) {
    std::size_t k = index;
    while (k > found.highest && rows[k].Of(side) == kNoEntry) --k;
    if (k == found.highest) {
      found.highest = index;
      return found.slot;
    }
  }
  found = FindNearestEntry(rows, state.List(side), side, index);
  remembered.version = state.rowsVersion + 1;
  return found.slot;
}

}  // namespace

Slot SlotAtTop(const ProgramState& state, int column) {
  return SlotAtRowOf(state, state.layout.SideAt(column), kFirstListRow);
}

void RemoveFromView(ProgramState& state, Side side, int row) {
  const std::size_t index = RowIndexAt(state, row);
  ++state.rowsVersion;
  state.rows[index].Of(side) = kNoEntry;
  DrawRow(state, row);
}

void RemoveFromRow(ProgramState& state, Side side, int row) {
  const int column = state.layout.ColumnOf(side);
  RemoveFromView(state, side, row);
  if (ShowsEntry(state, OtherSide(side), row)) {
    PaintBar(state, column, row);  // the bar stays on the blank half
  } else {
    CloseGap(state, side, row, column);
  }
}

void CloseGap(ProgramState& state, Side side, int row, int column) {
  const std::size_t index = RowIndexAt(state, row);
  state.rows.erase(state.rows.begin() + static_cast<std::ptrdiff_t>(index));
  ++state.rowsVersion;
  // Only the side's own entries decide: what was the first row below the page
  // is now the page's last row. Read from the rows alone: an entry renamed is
  // already linked at its new place in the list before it has a row.
  const DirList& list = state.List(side);
  const std::size_t belowNow =
      state.view.first + static_cast<std::size_t>(state.layout.ListRows()) - 1;
  bool somethingBelow = false;
  for (std::size_t k = belowNow; k < state.rows.size() && !somethingBelow; ++k) {
    somethingBelow = state.rows[k].Of(side) != kNoEntry;
  }
  const bool somethingAbove = SideHasEntryBefore(state.rows, list, side, state.view.first);
  if (!somethingBelow && somethingAbove) state.view.first -= 1;
  DrawList(state);
  PaintBar(state, column, row);
}

void PlaceOnRow(ProgramState& state, Side side, int row, Slot slot) {
  state.rows[RowIndexAt(state, row)].Of(side) = slot;
  ++state.rowsVersion;
  DrawRow(state, row);
}

void PlaceByName(ProgramState& state, Side side, Slot slot) {
  const std::string_view name = state.List(side)[slot].name;
  const std::size_t index = RowAtOrAfter(state.rows, state.left, state.right, name);
  const bool pairs = index < state.rows.size() &&
                     state.rows[index].Of(side) == kNoEntry &&
                     NameOfRow(state.left, state.right, state.rows[index]) == name;
  ++state.rowsVersion;
  if (pairs) {
    state.rows[index].Of(side) = slot;
  } else {
    PairedRow added;
    added.Of(side) = slot;
    state.rows.insert(state.rows.begin() + static_cast<std::ptrdiff_t>(index), added);
    // A row that arrives above the window leaves the window on the rows it showed.
    if (index < state.view.first) state.view.first += 1;
  }
  DrawList(state);
}

int BringIntoView(ProgramState& state, Side side, Slot slot) {
  const auto found = std::find_if(state.rows.begin(), state.rows.end(),
                                  [&](const PairedRow& row) { return row.Of(side) == slot; });
  if (found == state.rows.end()) return 0;
  const auto index = static_cast<std::size_t>(found - state.rows.begin());
  const auto shown = static_cast<std::size_t>(state.layout.ListRows());
  if (index < state.view.first || index >= state.view.first + shown) {
    state.view.first = index < state.view.first ? index : index - shown + 1;
    DrawList(state);
  }
  return kFirstListRow + static_cast<int>(index - state.view.first);
}

}  // namespace sidewise
