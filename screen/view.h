#pragma once
// The comparison view: a window of list rows on the paired rows of both
// sides, drawn from them, and the lookups from a screen row to an entry.

#include <cstddef>

#include "dirmodel/merged_rows.h"
#include "screen/program_state.h"

namespace sidewise {

// Pairs both sides anew and draws the list area from the first row.
void ShowFromFirstRow(ProgramState& state);

// Every row of the merge, or only those that differ while the view shows only
// differences (then `allRows` counts the whole merge).
void PairRows(ProgramState& state);
// Takes out of the rows those that no longer differ, while the view shows
// only differences; true when any went.
bool DropRowsThatNoLongerDiffer(ProgramState& state);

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

// Takes the side's entry off the row (its list is the caller's to change) and
// redraws the row.
void RemoveFromView(ProgramState& state, Side side, int row);
// RemoveFromView, with the bar at the side's half of the row: on the blank
// half while the other half shows an entry, else the row closed (CloseGap).
void RemoveFromRow(ProgramState& state, Side side, int row);
// Closes a row that shows no entry in either column: the rows below it move up
// when the side has entries below the page (or none above), else the rows above
// it move down; the bar is painted at (column, row).
void CloseGap(ProgramState& state, Side side, int row, int column);
// Puts an entry just linked into its list on the side's half of the row.
void PlaceOnRow(ProgramState& state, Side side, int row, Slot slot);
// Puts an entry just linked into its list on the row of its name, a new row
// when no row has that name; the window keeps showing the rows it showed.
void PlaceByName(ProgramState& state, Side side, Slot slot);
// The list row that shows the side's entry, the window moved (and the list
// drawn) as little as shows it; 0 when no row holds the entry.
[[nodiscard]] int BringIntoView(ProgramState& state, Side side, Slot slot);

}  // namespace sidewise
