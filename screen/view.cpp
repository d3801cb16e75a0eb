/*
 * Turns the paired rows into the list area of the screen and keeps the window and the bar in step
 * with them. Drawing goes from a screen row through RowIndexAt to a paired row, and a list row
 * past the last pair is drawn blank. The window and the bar are both kept as row indexes, so
 * screen positions are worked out from them when needed. Reveal and MoveWindow change these
 * indexes without drawing, which leaves the redraw to the caller.
 */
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
                             ? CellChars(RowText(state.List(side)[slot], static_cast<std::size_t>(layout.nameCells),
                                                       state.settings.dates))
                             : std::u32string();
  // An empty text is widened to the whole half too, so that a half without an entry overwrites
  // what stood there.
  ResizeCells(cells, static_cast<std::size_t>(layout.columnWidth));
  const std::uint8_t attr = row != nullptr ? HalfAttr(state, *row, side) : state.colours.listAttr;
  state.screen.PutText(layout.ColumnOf(side), screenRow, cells, attr);
}

const PairedRow* RowShownAt(const ProgramState& state, int row) {
  // This test must come before RowIndexAt: for a row above the list the unsigned sum there gives
  // an index before the window, or wraps round to a huge one.
  if (!state.layout.OnListRow(row)) return nullptr;
  const std::size_t index = RowIndexAt(state, row);
  return index < state.rows.size() ? &state.rows[index] : nullptr;
}

}  // namespace

void ShowFromFirstRow(ProgramState& state) {
  // The rows must be paired before DrawList, which reads them.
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
  // The same choice of colour as in DrawHalf, so a lifted bar leaves the row as DrawRow would draw
  // it.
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

int ListRowOf(const ProgramState& state, std::size_t index) {
  // Both indexes become int before the subtraction, so a row above the window gives a smaller row
  // number instead of wrapping: index 8 with first 10 gives kFirstListRow - 2.
  return kFirstListRow + static_cast<int>(index) - static_cast<int>(state.view.first);
}

int BarRow(const ProgramState& state) { return ListRowOf(state, state.view.cursor); }

int BarColumn(const ProgramState& state) { return state.layout.ColumnOf(state.view.side); }

Slot BarSlot(const ProgramState& state) {
  return state.comparison.EntryForRow(state.view.side, state.view.cursor);
}

bool BarShowsEntry(const ProgramState& state) {
  return ShowsEntry(state, state.view.side, BarRow(state));
}

void Reveal(ProgramState& state, std::size_t index) {
  ViewState& view = state.view;
  view.cursor = state.rows.empty() ? 0 : std::min(index, state.rows.size() - 1);
  const auto shown = static_cast<std::size_t>(state.layout.ListRows());
  // With 20 list rows and first 0, index 25 gives first 6, so rows 6 to 25 show and the bar stands
  // on the last one. An index already in the window leaves first alone.
  if (view.cursor < view.first) view.first = view.cursor;
  if (view.cursor >= view.first + shown) view.first = view.cursor - shown + 1;
}

void MoveWindow(ProgramState& state, std::size_t first) {
  ViewState& view = state.view;
  // Uses the old view.first, so it must run before the next line. A bar on row 7 with first going
  // from 5 to 4 moves to row 6, two rows below the top as before.
  view.cursor = view.cursor + first - view.first;
  view.first = first;
}

void DrawListAndBar(ProgramState& state) {
  DrawList(state);
  // The bar comes last, because DrawList gives both halves their own colours and would wipe it
  // out.
  if (state.view.barOn) PaintBar(state, BarColumn(state), BarRow(state));
}

void RowsInView::RowClosed(Side side, std::size_t) {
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
  // Relies on somethingAbove being false when first is 0, as the unsigned subtraction would wrap
  // otherwise.
  if (!somethingBelow && somethingAbove) MoveWindow(state_, state_.view.first - 1);
}

void RowsInView::EntryJoined(const EntryRef&, std::size_t index, bool inserted) {
  // A row put in at first itself is not above the window: it becomes the top row shown, and the
  // window stays.
  if (inserted && index < state_.view.first) MoveWindow(state_, state_.view.first + 1);
}

}  // namespace sidewise
