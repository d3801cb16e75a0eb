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

// Draws the changes that the comparison makes to its rows while it applies an
// outcome on the list row of the operation: a row whose entry changed, came or
// left drawn again; a row closed: the rows below it move up when the side has
// entries below the page (or none above), else the rows above it move down,
// and the bar is painted at the side's half of the row; a row put in above the
// window leaves the window on the rows it showed.
class RowsOnScreen : public RowsListener {
 public:
  explicit RowsOnScreen(ProgramState& state) : state_(state) {}
  void EntryChanged(const EntryRef& entry, std::size_t index) override;
  void EntryPlaced(const EntryRef& entry, std::size_t index) override;
  void EntryLeft(const EntryRef& entry, std::size_t index) override;
  void RowClosed(Side side, std::size_t index) override;
  void EntryJoined(const EntryRef& entry, std::size_t index, bool inserted) override;

 protected:
  [[nodiscard]] ProgramState& State() { return state_; }
  // The list row that shows the row of the index.
  [[nodiscard]] int ListRowOf(std::size_t index) const;

 private:
  ProgramState& state_;
};

// The list row that shows the side's entry, the window moved (and the list
// drawn) as little as shows it; 0 when no row holds the entry.
[[nodiscard]] int BringIntoView(ProgramState& state, Side side, Slot slot);

}  // namespace sidewise
