#pragma once
// The comparison view: two columns of 13 rows showing both sides paired by
// name, the row maps, and the lookups from a screen row to an entry.

#include "screen/program_state.h"

namespace sidewise {

// Redraws all 13 rows of both columns from the two start slots (the `next` of
// each `top`) and sets both columns' top, below and row map.
void BuildPage(ProgramState& state, Slot topLeft, Slot topRight, Slot startLeft, Slot startRight);

// Writes the slot's row text from the column on the row in NormalAttr.
void WriteEntryRow(ProgramState& state, Side side, int row, int column, Slot slot);

// Paints the 39 cells from the column on the row in BarAttr.
void PaintBar(ProgramState& state, int column, int row);

// Paints both halves of a pair row whose stamps differ, newer and older.
void MarkPair(ProgramState& state, Slot leftSlot, Slot rightSlot, int row);

// Repaints one column's half of a row that shows an entry, as it looks without the bar.
void RestoreRowColour(ProgramState& state, int column, int row);

[[nodiscard]] bool RowShown(int row, RowMap map);
[[nodiscard]] RowMap MapOfColumn(const ProgramState& state, int column);
// The entry at row 6 of the column, or the column's top when row 6 shows none.
[[nodiscard]] Slot SlotAtTop(const ProgramState& state, int column);
// The entry at the row, else the nearest one shown above it, else top.
[[nodiscard]] Slot SlotAtRow(const ProgramState& state, RowMap map, int row, Slot top, Side side);
// SlotAtRow with the column's own map and top.
[[nodiscard]] Slot SlotAtRowOf(const ProgramState& state, Side side, int row);

[[nodiscard]] RowMap SetRowBit(RowMap map, int bit);
[[nodiscard]] RowMap ClearRowBit(RowMap map, int bit);
// Moves the part of the map above (up) or below (down) a row by one row.
[[nodiscard]] RowMap ShiftRows(RowMap map, int n, bool up);

// Blanks the entry's half of the row, clears its bit and unlinks the slot.
void RemoveFromView(ProgramState& state, Side side, RowMap& map, int column, Slot slot, int row);
// Closes a row that shows no entry in either column.
void CloseGap(ProgramState& state, Side side, int row, int column);

}  // namespace sidewise
