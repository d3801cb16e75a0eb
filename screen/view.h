#pragma once
// The comparison view: two columns of 13 rows showing both sides paired by
// name, the row maps, and the lookups from a screen row to an entry.

#include "dirmodel/pairing.h"
#include "screen/program_state.h"

namespace sidewise {

// Redraws all 13 rows of both columns from the two start slots (the `next` of
// each `top`) and sets both columns' top, below and row map.
void BuildPage(ProgramState& state, Slot topLeft, Slot topRight, Slot startLeft, Slot startRight);

// Writes one merged row on a screen row: its entries, their row bits, and the
// pair colours when their stamps differ.
void PlaceRow(ProgramState& state, const MergedRow& merged, int row);

// Writes the slot's row text from the column on the row in NormalAttr.
void WriteEntryRow(ProgramState& state, Side side, int row, int column, Slot slot);

// Paints the 39 cells from the column on the row in BarAttr.
void PaintBar(ProgramState& state, int column, int row);

// Paints both halves of a pair row whose stamps differ, newer and older.
void MarkPair(ProgramState& state, Slot leftSlot, Slot rightSlot, int row);

// Repaints one column's half of a row that shows an entry, as it looks without the bar.
void RestoreRowColour(ProgramState& state, int column, int row);

// Gives the bar's 39 cells at (column, row) back their own look: the row's
// colour when it shows an entry in that column, else ListAttr.
void LiftBar(ProgramState& state, int column, int row);

// True when the row (6 to 18) shows an entry in the map; false for any other row.
[[nodiscard]] bool RowShown(int row, RowMap map);
// The left row map for a column below 40, else the right one.
[[nodiscard]] RowMap MapOfColumn(const ProgramState& state, int column);
// The entry at row 6 of the column, or the column's top when row 6 shows none.
[[nodiscard]] Slot SlotAtTop(const ProgramState& state, int column);
// The entry at the row, else the nearest one shown above it, else top.
[[nodiscard]] Slot SlotAtRow(const ProgramState& state, RowMap map, int row, Slot top, Side side);
// SlotAtRow with the column's own map and top.
[[nodiscard]] Slot SlotAtRowOf(const ProgramState& state, Side side, int row);

// The map with bit number `bit` (21 - row) set or cleared.
[[nodiscard]] RowMap SetRowBit(RowMap map, int bit);
[[nodiscard]] RowMap ClearRowBit(RowMap map, int bit);
// Up: rows 18 - n + 1 to 18 move up one row and row 18 empties; down: rows 6
// to 6 + n - 1 move down one row and row 6 empties.
[[nodiscard]] RowMap ShiftRows(RowMap map, int n, bool up);

// Blanks the entry's half of the row, clears its bit and unlinks the slot.
void RemoveFromView(ProgramState& state, Side side, RowMap& map, int column, Slot slot, int row);
// Closes a row that shows no entry in either column: the rows below it move up
// when the side has entries below the page (or none above), else the rows above
// it move down; the freed end row is refilled and the bar painted at (column, row).
void CloseGap(ProgramState& state, Side side, int row, int column);

}  // namespace sidewise
