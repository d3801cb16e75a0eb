#include "screen/view.h"

namespace sidewise {

void BuildPage(ProgramState& state, Slot topLeft, Slot topRight, Slot, Slot) {
  state.leftView.top = topLeft;
  state.rightView.top = topRight;
}

void WriteEntryRow(ProgramState&, Side, int, int, Slot) {}

void PaintBar(ProgramState& state, int column, int row) {
  state.screen.PaintAttr(column, row, kColumnWidth, state.colours.barAttr);
}

void MarkPair(ProgramState&, Slot, Slot, int) {}

void RestoreRowColour(ProgramState& state, int column, int row) {
  state.screen.PaintAttr(column, row, kColumnWidth, state.colours.normalAttr);
}

bool RowShown(int row, RowMap map) {
  return ((static_cast<unsigned>(map) << (row - kFirstListRow)) & 0x8000u) != 0;
}

RowMap MapOfColumn(const ProgramState& state, int column) {
  return state.View(SideOfColumn(column)).rowMap;
}

Slot SlotAtTop(const ProgramState& state, int column) {
  const Side side = SideOfColumn(column);
  const ColumnView& view = state.View(side);
  return RowShown(kFirstListRow, view.rowMap) ? state.List(side)[view.top].next : view.top;
}

Slot SlotAtRow(const ProgramState& state, RowMap map, int row, Slot top, Side side) {
  Slot slot = top;
  for (int i = kFirstListRow; i <= row; ++i) {
    if (RowShown(i, map)) slot = state.List(side)[slot].next;
  }
  return slot;
}

Slot SlotAtRowOf(const ProgramState& state, Side side, int row) {
  const ColumnView& view = state.View(side);
  return SlotAtRow(state, view.rowMap, row, view.top, side);
}

RowMap SetRowBit(RowMap map, int bit) { return static_cast<RowMap>(map | (1u << bit)); }
RowMap ClearRowBit(RowMap map, int bit) { return static_cast<RowMap>(map & ~(1u << bit)); }

RowMap ShiftRows(RowMap map, int, bool) { return map; }

void RemoveFromView(ProgramState&, Side, RowMap&, int, Slot, int) {}
void CloseGap(ProgramState&, Side, int, int) {}

}  // namespace sidewise
