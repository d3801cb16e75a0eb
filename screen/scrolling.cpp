#include "screen/scrolling.h"

#include "dirmodel/pairing.h"
#include "screen/view.h"

namespace sidewise {

namespace {

constexpr int kPageRows = kLastListRow - kFirstListRow + 1;
constexpr RowMap kRow6Bit = 0x8000;
constexpr RowMap kRow18Bit = 0x0008;
constexpr unsigned kRowBits = 0xFFF8;  // bits 2 to 0 belong to no row

// Moves the whole list area of both columns one row up or down.
void ScrollListArea(ProgramState& state, int direction) {
  for (const int column : {kLeftColumn, kRightColumn}) {
    state.screen.ScrollWindow(direction, 1, column - 1, kFirstListRow - 1,
                              column - 1 + kColumnWidth - 1, kLastListRow - 1,
                              state.colours.listAttr);
  }
}

RowMap Shifted(RowMap map, bool left) {
  const unsigned bits = left ? static_cast<unsigned>(map) << 1 : static_cast<unsigned>(map) >> 1;
  return static_cast<RowMap>(bits & kRowBits);
}

}  // namespace

void ScrollUp(ProgramState& state, bool scroll) {
  ColumnView& left = state.leftView;
  ColumnView& right = state.rightView;
  if (!RealBackward(state.left, left.top) && !RealBackward(state.right, right.top)) return;
  if (scroll) {
    ScrollListArea(state, kScrollDown);
    // The entry that leaves row 18 is again the first one below the page.
    if ((left.rowMap & kRow18Bit) != 0) left.below = state.left[left.below].prev;
    if ((right.rowMap & kRow18Bit) != 0) right.below = state.right[right.below].prev;
    left.rowMap = Shifted(left.rowMap, false);
    right.rowMap = Shifted(right.rowMap, false);
  }
  const MergedRow merged = MergeUp(state.left, state.right, left.top, right.top);
  PlaceRow(state, merged, kFirstListRow);
}

void ScrollDown(ProgramState& state, bool scroll) {
  ColumnView& left = state.leftView;
  ColumnView& right = state.rightView;
  if (!RealForward(state.left, left.below) && !RealForward(state.right, right.below)) return;
  if (scroll) {
    ScrollListArea(state, kScrollUp);
    // The entry that leaves row 6 now lies above the page.
    if ((left.rowMap & kRow6Bit) != 0) left.top = state.left[left.top].next;
    if ((right.rowMap & kRow6Bit) != 0) right.top = state.right[right.top].next;
    left.rowMap = Shifted(left.rowMap, true);
    right.rowMap = Shifted(right.rowMap, true);
  }
  const MergedRow merged = MergeDown(state.left, state.right, left.below, right.below);
  PlaceRow(state, merged, kLastListRow);
}

void PageUpAnchors(const ProgramState& state, Slot& topLeft, Slot& topRight) {
  for (int i = 0; i < kPageRows; ++i) {
    if (MergeUp(state.left, state.right, topLeft, topRight).kind == RowKind::kNone) return;
  }
}

void PageDownAnchors(const ProgramState& state, Slot& topLeft, Slot& topRight) {
  Slot l = state.leftView.below;
  Slot r = state.rightView.below;
  RowMap mapLeft = state.leftView.rowMap;
  RowMap mapRight = state.rightView.rowMap;
  for (int i = 0; i < kPageRows; ++i) {
    if (MergeDown(state.left, state.right, l, r).kind == RowKind::kNone) {
      // Fewer rows than a page remain: the page moves down by just those rows.
      return;
    }
    if ((mapLeft & kRow6Bit) != 0) topLeft = state.left[topLeft].next;
    if ((mapRight & kRow6Bit) != 0) topRight = state.right[topRight].next;
    mapLeft = Shifted(mapLeft, true);
    mapRight = Shifted(mapRight, true);
  }
  // A whole page lay below: the next page begins just after this one.
  topLeft = state.left[state.leftView.below].prev;
  topRight = state.right[state.rightView.below].prev;
}

void PageView(ProgramState& state, bool down) {
  Slot topLeft = state.leftView.top;
  Slot topRight = state.rightView.top;
  if (down) {
    PageDownAnchors(state, topLeft, topRight);
  } else {
    PageUpAnchors(state, topLeft, topRight);
  }
  BuildPage(state, topLeft, topRight, state.left[topLeft].next, state.right[topRight].next);
}

}  // namespace sidewise
