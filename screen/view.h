#pragma once
// The comparison view: a window of list rows on the comparison's paired rows,
// drawn from them, the lookups from a screen row to an entry, and the drawing
// of the changes the comparison makes to its rows.

#include <cstddef>

#include "dirmodel/comparison.h"
#include "dirmodel/merged_rows.h"
#include "screen/program_state.h"

namespace sidewise {

// Pairs both sides anew and draws the list area from the first row.
void ShowFromFirstRow(ProgramState& state);

// Draws every list row from the paired rows and the window (no bar).
void DrawList(ProgramState& state);
// Draws one list row (both halves, their colours; no bar).
void DrawRow(ProgramState& state, int row);

// Paints the half's cells of the row in the bar's attribute (BarAttrOf).
void PaintBar(ProgramState& state, int column, int row);

// Gives the bar's cells at (column, row) back their own look: the row's
// colour when it shows an entry in that column, else ListAttr.
void LiftBar(ProgramState& state, int column, int row);

// The paired row shown on a screen row (any index past the last row for a blank one).
[[nodiscard]] std::size_t RowIndexAt(const ProgramState& state, int row);
// True when the list row (first to last list row) shows an entry of the side.
[[nodiscard]] bool ShowsEntry(const ProgramState& state, Side side, int row);
// The entry at the row, else the nearest one of its side above it, else the head sentinel.
[[nodiscard]] Slot SlotAtRowOf(const ProgramState& state, Side side, int row);
// SlotAtRowOf the first list row.
[[nodiscard]] Slot SlotAtTop(const ProgramState& state, int column);

// The list row that shows the row of the index (off the list rows when the
// window does not show it).
[[nodiscard]] int ListRowOf(const ProgramState& state, std::size_t index);
// The bar's list row, the first column of its half, and its entry: the entry
// of its side on its row, else the nearest one above it, else the head sentinel.
[[nodiscard]] int BarRow(const ProgramState& state);
[[nodiscard]] int BarColumn(const ProgramState& state);
[[nodiscard]] Slot BarSlot(const ProgramState& state);
// True when the bar's row shows an entry of the bar's side.
[[nodiscard]] bool BarShowsEntry(const ProgramState& state);

// Puts the row of the index (the last row for one past it) under the bar and
// moves the window as little as shows it.
void Reveal(ProgramState& state, std::size_t index);
// Moves the window to its first row `first` with the bar kept on its list row.
void MoveWindow(ProgramState& state, std::size_t first);

// Draws the list area from the view state: the window's rows and the bar.
void DrawListAndBar(ProgramState& state);

// Keeps the view on the rows while the comparison applies an outcome on the
// bar's row: a row closed moves the window up a row when the side has no
// entry below the page but some above (the bar stays on its list row); a row
// put in above the window leaves the window on the rows it showed.
class RowsInView : public RowsListener {
 public:
  explicit RowsInView(ProgramState& state) : state_(state) {}
  void RowClosed(Side side, std::size_t index) override;
  void EntryJoined(const EntryRef& entry, std::size_t index, bool inserted) override;

 private:
  ProgramState& state_;
};

}  // namespace sidewise
