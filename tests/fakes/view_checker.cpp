#include "tests/fakes/view_checker.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"
#include "screen/frame.h"
#include "screen/view.h"
#include "tests/fakes/list_builder.h"

namespace sidewise::testing {

namespace {

std::string ExpectedCells(const DirEntry* entry) {
  std::u32string cells = entry != nullptr ? DisplayChars(RowText(*entry)) : std::u32string();
  cells.resize(kColumnWidth, U' ');
  return EncodeUtf8(cells);
}

// The view check; without checkColours the attributes are not looked at.
void CheckView(const TestProgram& program, const Selection* bar, bool checkColours) {
  const ProgramState& state = program.state;
  const ColourScheme& colours = state.colours;
  EXPECT_EQ(state.leftView.rowMap & 7, 0) << "left map bits 2-0";
  EXPECT_EQ(state.rightView.rowMap & 7, 0) << "right map bits 2-0";
  ASSERT_GE(RowsAbove(state), 0) << "the tops " << state.leftView.top << ", "
                                 << state.rightView.top << " are not a row boundary";

  Slot l = state.left[state.leftView.top].next;
  Slot r = state.right[state.rightView.top].next;
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const MergedRow merged = MergeDown(state.left, state.right, l, r);
    const bool leftShown = RowShown(row, state.leftView.rowMap);
    const bool rightShown = RowShown(row, state.rightView.rowMap);
    const bool leftExpected = merged.kind == RowKind::kLeftOnly || merged.kind == RowKind::kBoth;
    const bool rightExpected = merged.kind == RowKind::kRightOnly || merged.kind == RowKind::kBoth;
    EXPECT_EQ(leftShown, leftExpected) << "left bit";
    EXPECT_EQ(rightShown, rightExpected) << "right bit";
    if (merged.kind == RowKind::kBoth) {
      EXPECT_EQ(state.left[merged.left].name, state.right[merged.right].name);
    }
    const bool differing = DifferingPair(state.left, state.right, merged);
    const bool leftNewer =
        differing && LeftIsNewer(state.left[merged.left].stamp, state.right[merged.right].stamp);
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const int column = ColumnOfSide(side);
      const bool shown = side == Side::kLeft ? leftExpected : rightExpected;
      const Slot slot = side == Side::kLeft ? merged.left : merged.right;
      EXPECT_EQ(program.Text(column, row, kColumnWidth),
                ExpectedCells(shown ? &state.List(side)[slot] : nullptr))
          << "column " << column;
      if (!checkColours) continue;
      std::uint8_t attr = shown ? colours.normalAttr : colours.listAttr;
      if (shown && differing) {
        attr = (side == Side::kLeft) == leftNewer ? colours.newerAttr : colours.olderAttr;
      }
      if (bar != nullptr && bar->barOn && bar->row == row &&
          SideOfColumn(bar->column) == side) {
        attr = colours.barAttr;
      }
      EXPECT_TRUE(program.AttrRun(column, row, kColumnWidth, attr))
          << "column " << column << " wants attribute " << int{attr} << ", has "
          << int{program.AttrAt(column, row)};
    }
  }
  EXPECT_EQ(state.leftView.below, l) << "left below";
  EXPECT_EQ(state.rightView.below, r) << "right below";
}

}  // namespace

std::vector<MergedRow> MergedRows(const ProgramState& state) {
  std::vector<MergedRow> rows;
  Slot l = state.left[0].next;
  Slot r = state.right[0].next;
  for (;;) {
    const MergedRow row = MergeDown(state.left, state.right, l, r);
    if (row.kind == RowKind::kNone) return rows;
    rows.push_back(row);
  }
}

int RowsAbove(const ProgramState& state) {
  const Slot firstLeft = state.left[state.leftView.top].next;
  const Slot firstRight = state.right[state.rightView.top].next;
  Slot l = state.left[0].next;
  Slot r = state.right[0].next;
  for (int rows = 0;; ++rows) {
    if (l == firstLeft && r == firstRight) return rows;
    if (MergeDown(state.left, state.right, l, r).kind == RowKind::kNone) return -1;
  }
}

void ExpectViewConsistent(const TestProgram& program, const Selection* bar) {
  CheckView(program, bar, true);
}

void ExpectViewConsistentButColours(const TestProgram& program) {
  CheckView(program, nullptr, false);
}

void ShowFirstPage(TestProgram& program, const std::vector<EntrySpec>& left,
                   const std::vector<EntrySpec>& right) {
  ProgramState& state = program.state;
  FillList(state.left, left, "/left/dir/*");
  FillList(state.right, right, "/right/dir/*");
  state.leftView = ColumnView{};
  state.rightView = ColumnView{};
  DrawFrame(state);
  BuildPage(state, 0, 0, state.left[0].next, state.right[0].next);
}

}  // namespace sidewise::testing
