#include "screen/view.h"

#include <string>

#include "dirmodel/pairing.h"
#include "platform/utf8.h"
#include "screen/scrolling.h"

namespace sidewise {

namespace {

constexpr RowMap kRow6Bit = 0x8000;
constexpr RowMap kRow18Bit = 0x0008;
constexpr RowMap kUnusedBits = 0x0007;

// ScrollWindow counts from 0: the left column is 0 to 38, the right 41 to 79.
constexpr int kLeftWindow = kLeftColumn - 1;
constexpr int kRightWindow = kRightColumn - 1;

// Clears rows `first` to `last` of one column to blanks in ListAttr.
void ClearColumnRows(ProgramState& state, int column, int first, int last) {
  const int left = column - 1;
  state.screen.ScrollWindow(kScrollUp, 0, left, first - 1, left + kColumnWidth - 1, last - 1,
                            state.colours.listAttr);
}

// Moves rows `first` to `last` of both columns one row up or down.
void ScrollBothColumns(ProgramState& state, int direction, int first, int last) {
  for (const int left : {kLeftWindow, kRightWindow}) {
    state.screen.ScrollWindow(direction, 1, left, first - 1, left + kColumnWidth - 1, last - 1,
                              state.colours.listAttr);
  }
}

}  // namespace

void BuildPage(ProgramState& state, Slot topLeft, Slot topRight, Slot startLeft, Slot startRight) {
  state.leftView.rowMap = 0;
  state.rightView.rowMap = 0;
  ClearColumnRows(state, kLeftColumn, kFirstListRow, kLastListRow);
  ClearColumnRows(state, kRightColumn, kFirstListRow, kLastListRow);

  Slot l = startLeft;
  Slot r = startRight;
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    const MergedRow merged = MergeDown(state.left, state.right, l, r);
    if (merged.kind == RowKind::kNone) break;
    PlaceRow(state, merged, row);
  }
  state.leftView.top = topLeft;
  state.rightView.top = topRight;
  state.leftView.below = l;
  state.rightView.below = r;
}

void PlaceRow(ProgramState& state, const MergedRow& merged, int row) {
  const int bit = 21 - row;
  if (merged.kind != RowKind::kRightOnly) {
    WriteEntryRow(state, Side::kLeft, row, kLeftColumn, merged.left);
    state.leftView.rowMap = SetRowBit(state.leftView.rowMap, bit);
  }
  if (merged.kind != RowKind::kLeftOnly) {
    WriteEntryRow(state, Side::kRight, row, kRightColumn, merged.right);
    state.rightView.rowMap = SetRowBit(state.rightView.rowMap, bit);
  }
  if (DifferingPair(state.left, state.right, merged)) {
    MarkPair(state, merged.left, merged.right, row);
  }
}

void WriteEntryRow(ProgramState& state, Side side, int row, int column, Slot slot) {
  // A row never passes its 39 cells, whatever the entry holds.
  std::u32string cells = DisplayChars(RowText(state.List(side)[slot]));
  cells.resize(kColumnWidth, U' ');
  const std::uint8_t saved = state.screen.CurrentAttr();
  state.screen.SetCurrentAttr(state.colours.normalAttr);
  state.screen.MoveCursor(ColumnOfSide(SideOfColumn(column)), row);
  state.screen.WriteText(EncodeUtf8(cells));
  state.screen.SetCurrentAttr(saved);
}

void PaintBar(ProgramState& state, int column, int row) {
  state.screen.PaintAttr(column, row, kColumnWidth, state.colours.barAttr);
}

void MarkPair(ProgramState& state, Slot leftSlot, Slot rightSlot, int row) {
  const bool leftNewer = LeftIsNewer(state.left[leftSlot].stamp, state.right[rightSlot].stamp);
  const ColourScheme& colours = state.colours;
  state.screen.PaintAttr(kLeftColumn, row, kColumnWidth,
                         leftNewer ? colours.newerAttr : colours.olderAttr);
  state.screen.PaintAttr(kRightColumn, row, kColumnWidth,
                         leftNewer ? colours.olderAttr : colours.newerAttr);
}

void RestoreRowColour(ProgramState& state, int column, int row) {
  const Side side = SideOfColumn(column);
  const ColourScheme& colours = state.colours;
  std::uint8_t attr = colours.normalAttr;
  if (!RowShown(row, state.View(side).rowMap)) {
    attr = colours.listAttr;
  } else if (RowShown(row, state.View(OtherSide(side)).rowMap)) {
    const std::int64_t leftStamp = state.left[SlotAtRowOf(state, Side::kLeft, row)].stamp;
    const std::int64_t rightStamp = state.right[SlotAtRowOf(state, Side::kRight, row)].stamp;
    if (leftStamp != rightStamp) {
      const bool ownNewer = LeftIsNewer(leftStamp, rightStamp) == (side == Side::kLeft);
      attr = ownNewer ? colours.newerAttr : colours.olderAttr;
    }
  }
  state.screen.PaintAttr(ColumnOfSide(side), row, kColumnWidth, attr);
}

void LiftBar(ProgramState& state, int column, int row) {
  if (RowShown(row, MapOfColumn(state, column))) {
    RestoreRowColour(state, column, row);
  } else {
    state.screen.PaintAttr(column, row, kColumnWidth, state.colours.listAttr);
  }
}

bool RowShown(int row, RowMap map) {
  if (row < kFirstListRow || row > kLastListRow) return false;
  return ((static_cast<unsigned>(map) << (row - kFirstListRow)) & kRow6Bit) != 0;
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
  for (int i = kFirstListRow; i <= row && i <= kLastListRow; ++i) {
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

RowMap ShiftRows(RowMap map, int n, bool up) {
  unsigned mask = up ? kRow18Bit : kRow6Bit;
  for (int i = 0; i < n; ++i) mask = up ? (mask << 1) + kRow18Bit : (mask >> 1) + kRow6Bit;
  mask &= 0xFFFFu & ~static_cast<unsigned>(kUnusedBits);
  const unsigned inside = map & mask;
  const unsigned moved = (up ? inside << 1 : inside >> 1) & mask;
  return static_cast<RowMap>((moved | (map & ~mask)) & ~static_cast<unsigned>(kUnusedBits));
}

void RemoveFromView(ProgramState& state, Side side, RowMap& map, int column, Slot slot, int row) {
  ClearColumnRows(state, ColumnOfSide(SideOfColumn(column)), row, row);
  map = ClearRowBit(map, 21 - row);
  Unlink(state.List(side), slot);
  // An entry left alone on its row is no longer half of a marked pair.
  const Side other = OtherSide(side);
  if (RowShown(row, state.View(other).rowMap)) {
    state.screen.PaintAttr(ColumnOfSide(other), row, kColumnWidth, state.colours.normalAttr);
  }
}

void CloseGap(ProgramState& state, Side side, int row, int column) {
  const DirList& list = state.List(side);
  const ColumnView& view = state.View(side);
  const bool somethingBelow = RealForward(list, view.below);
  const bool nothingAbove = !RealBackward(list, view.top);
  if (somethingBelow || nothingAbove) {
    ScrollBothColumns(state, kScrollUp, row, kLastListRow);
    state.leftView.rowMap = ShiftRows(state.leftView.rowMap, kLastListRow - row, true);
    state.rightView.rowMap = ShiftRows(state.rightView.rowMap, kLastListRow - row, true);
    ScrollDown(state, false);
  } else {
    ScrollBothColumns(state, kScrollDown, kFirstListRow, row);
    state.leftView.rowMap = ShiftRows(state.leftView.rowMap, row - kFirstListRow, false);
    state.rightView.rowMap = ShiftRows(state.rightView.rowMap, row - kFirstListRow, false);
    ScrollUp(state, false);
  }
  // The bar goes on after the new row is written, which may be the bar's own row.
  PaintBar(state, column, row);
}

}  // namespace sidewise
