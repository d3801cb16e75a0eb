#include "screen/view.h"

#include <algorithm>
#include <string>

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

void ShowFromFirstRow(ProgramState& state) {
  state.comparison.Pair();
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

Slot SlotAtRowOf(const ProgramState& state, Side side, int row) {
  return state.comparison.EntryForRow(side, RowIndexAt(state, row));
}

Slot SlotAtTop(const ProgramState& state, int column) {
  return SlotAtRowOf(state, state.layout.SideAt(column), kFirstListRow);
}

int RowsOnScreen::ListRowOf(std::size_t index) const {
  return kFirstListRow + static_cast<int>(index) - static_cast<int>(state_.view.first);
}

void RowsOnScreen::EntryChanged(const EntryRef&, std::size_t index) {
  DrawRow(state_, ListRowOf(index));
}

void RowsOnScreen::EntryPlaced(const EntryRef&, std::size_t index) {
  DrawRow(state_, ListRowOf(index));
}

void RowsOnScreen::EntryLeft(const EntryRef&, std::size_t index) {
  DrawRow(state_, ListRowOf(index));
}

void RowsOnScreen::RowClosed(Side side, std::size_t index) {
  const int row = ListRowOf(index);
  const PairedRows& rows = state_.comparison.Rows();
  // Only the side's own entries decide: what was the first row below the page
  // is now the page's last row. Read from the rows alone: an entry renamed is
  // already linked at its new place in the list before it has a row.
  const DirList& list = state_.List(side);
  const std::size_t belowNow =
      state_.view.first + static_cast<std::size_t>(state_.layout.ListRows()) - 1;
  bool somethingBelow = false;
  for (std::size_t k = belowNow; k < rows.size() && !somethingBelow; ++k) {
    somethingBelow = rows[k].Of(side) != kNoEntry;
  }
  const bool somethingAbove = SideHasEntryBefore(rows, list, side, state_.view.first);
  if (!somethingBelow && somethingAbove) state_.view.first -= 1;
  DrawList(state_);
  PaintBar(state_, state_.layout.ColumnOf(side), row);
}

void RowsOnScreen::EntryJoined(const EntryRef&, std::size_t index, bool inserted) {
  // A row that arrives above the window leaves the window on the rows it showed.
  if (inserted && index < state_.view.first) state_.view.first += 1;
  DrawList(state_);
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
