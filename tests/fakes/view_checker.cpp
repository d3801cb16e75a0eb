/*
 * Rebuilds from the two lists what the paired rows, the window and the drawn list area must be,
 * and compares the program with it. MergedRows gives the expected rows; CheckView drops those a
 * differences-only view hides, matches the rest against state.rows and then reads each list row
 * back from the display. The remaining functions bring a program into a known state first: a
 * screen size, filled lists, or one entry taken off. Both lists, the pairing and the drawing must
 * be up to date before a check.
 */
#include "tests/fakes/view_checker.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"
#include "app/main_screen.h"
#include "screen/frame.h"
#include "screen/row_look.h"
#include "screen/view.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {

namespace {

// A null entry starts from no characters, so the resize alone makes the text of a blank half at
// the column's full width.
std::string ExpectedCells(const Layout& layout, const DirEntry* entry, DateForm dates) {
  std::u32string cells =
      entry != nullptr
          ? CellChars(RowText(*entry, static_cast<std::size_t>(layout.nameCells), dates))
          : std::u32string();
  // The width counts characters, not bytes, so the resize has to come before the UTF-8 encoding.
  ResizeCells(cells, static_cast<std::size_t>(layout.columnWidth));
  return EncodeUtf8(cells);
}

// The view check; without checkColours the attributes are not looked at.
void CheckView(const TestProgram& program, const ScreenBar* bar, bool checkColours) {
  const ProgramState& state = program.state;
  const ColourScheme& colours = state.colours;
  const Layout& layout = state.layout;
  const int width = layout.columnWidth;
  // The rows are the merge of both lists, and the window lies on them.
  std::vector<MergedRow> merge = MergedRows(state);
  if (state.comparison.OnlyDifferences()) {
    // Only the rows that differ, and the label counts them out of all.
    EXPECT_EQ(state.comparison.AllRows(), merge.size());
    // In the tree view (unfiltered), the directory rows above each row that
    // differs stay as its headers.
    const bool headers = state.comparison.TreeView() && state.comparison.Filter().empty();
    // The differing names are gathered before anything is erased, since the erase asks of each
    // other row whether a differing one lies under it.
    std::vector<std::string> differing;
    for (const MergedRow& row : merge) {
      // The half a one-sided row lacks becomes kNoEntry, whatever slot the merge left there, so
      // that the pair can equal the one in state.rows.
      const Slot left = row.kind == RowKind::kRightOnly ? kNoEntry : row.left;
      const Slot right = row.kind == RowKind::kLeftOnly ? kNoEntry : row.right;
      if (state.comparison.IsDifference(PairedRow{left, right})) {
        differing.emplace_back(NameOfRow(state.left, state.right, PairedRow{left, right}));
      }
    }
    std::erase_if(merge, [&](const MergedRow& row) {
      const Slot left = row.kind == RowKind::kRightOnly ? kNoEntry : row.left;
      const Slot right = row.kind == RowKind::kLeftOnly ? kNoEntry : row.right;
      if (state.comparison.IsDifference(PairedRow{left, right})) return false;
      if (!headers) return true;
      // The added slash keeps "sub" as the header of "sub/x.txt" but not of "subway.txt".
      const std::string above =
          std::string(NameOfRow(state.left, state.right, PairedRow{left, right})) + "/";
      return std::none_of(differing.begin(), differing.end(),
                          [&](const std::string& name) { return name.starts_with(above); });
    });
  }
  // This has to stop the check, because the loop below indexes state.rows by the size of the
  // merge.
  ASSERT_EQ(state.rows.size(), merge.size()) << "rows against the merge of the lists";
  for (std::size_t i = 0; i < merge.size(); ++i) {
    const MergedRow& merged = merge[i];
    const Slot left = merged.kind == RowKind::kRightOnly ? kNoEntry : merged.left;
    const Slot right = merged.kind == RowKind::kLeftOnly ? kNoEntry : merged.right;
    ASSERT_EQ(state.rows[i], (PairedRow{left, right})) << "row " << i;
  }
  ASSERT_TRUE(state.view.first == 0 || state.view.first < state.rows.size())
      << "the window starts past the rows";

  for (int row = kFirstListRow; row <= layout.lastListRow; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // With view.first at 10, the third list row shows index 12.
    const std::size_t index = state.view.first + static_cast<std::size_t>(row - kFirstListRow);
    const PairedRow shown = index < state.rows.size() ? state.rows[index] : PairedRow{};
    // A header stands only for what lies under it. It does not count as a pair, so it keeps the
    // normal colour even when its dates differ.
    const bool header = state.comparison.HeaderRows() > 0 && index < state.rows.size() &&
                        !state.comparison.IsDifference(shown);
    const bool pair = shown.left != kNoEntry && shown.right != kNoEntry && !header;
    const bool differing = pair && !SameDate(state.left[shown.left], state.right[shown.right],
                                             state.comparison.Dates());
    const RowState rowState = StateOfSlots(state.left, state.right, shown.left, shown.right,
                                           state.comparison.Results(), state.comparison.Dates());
    // Only a pair with equal dates can be unlike, so this colour and the newer and older ones do
    // not compete for a row.
    const bool unlike = pair && !differing && RowDiffers(rowState);
    const bool leftNewer =
        differing && LeftIsNewer(state.left[shown.left].stamp, state.right[shown.right].stamp);
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const int column = layout.ColumnOf(side);
      const Slot slot = shown.Of(side);
      EXPECT_EQ(ShowsEntry(state, side, row), slot != kNoEntry);
      // The remembered lookups give what a search from nothing gives.
      // (With rows left out, a blank cell's entry is the one by name, not by row.)
      if (!state.rows.empty() && !state.comparison.OnlyDifferences()) {
        // Screen rows past the end are held to the last paired row.
        EXPECT_EQ(SlotAtRowOf(state, side, row),
                  EntryAtOrAbove(state.rows, state.List(side), side,
                                 std::min(index, state.rows.size() - 1)))
            << "the entry at or above the row";
      }
      EXPECT_EQ(program.Text(column, row, width),
                ExpectedCells(layout, slot != kNoEntry ? &state.List(side)[slot] : nullptr,
                              state.settings.dates))
          << "column " << column;
      if (!checkColours) continue;
      // Later choices override earlier ones: the date or unlike colour, then the mark, then the
      // bar. The order decides what a marked entry under the bar must look like.
      std::uint8_t attr = slot != kNoEntry ? colours.normalAttr : colours.listAttr;
      if (slot != kNoEntry && differing) {
        // One comparison serves both halves: with the left newer, left wants newerAttr and right
        // olderAttr; otherwise the two swap.
        attr = (side == Side::kLeft) == leftNewer ? colours.newerAttr : colours.olderAttr;
      }
      if (slot != kNoEntry && unlike) attr = colours.unlikeAttr;
      const bool marked = slot != kNoEntry && state.List(side)[slot].marked;
      if (marked) attr = colours.markedAttr;
      if (bar != nullptr && bar->barOn && bar->row == row &&
          layout.SideAt(bar->column) == side) {
        attr = marked ? colours.markedBarAttr : colours.barAttr;
      }
      EXPECT_TRUE(program.AttrRun(column, row, width, attr))
          << "column " << column << " wants attribute " << int{attr} << ", has "
          << int{program.AttrAt(column, row)};
    }
  }
}

}  // namespace

// Slot 0 is the head of each list, and its next is the first entry. MergeDown moves both cursors
// on; nothing else in the loop does.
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

int RowsAbove(const ProgramState& state) { return static_cast<int>(state.view.first); }

void ExpectViewConsistent(const TestProgram& program, const ScreenBar* bar) {
  CheckView(program, bar, true);
}

void ExpectViewConsistentButColours(const TestProgram& program) {
  CheckView(program, nullptr, false);
}

// The grid, the reported size and the layout change together, since the checks read the grid at
// the layout's columns. Nothing is drawn here.
void UseScreenSize(TestProgram& program, int columns, int rows) {
  program.display.ResizeGrid({columns, rows});
  program.display.SetSize({columns, rows});
  program.state.layout = LayoutFor(columns, rows);
}

void ShowFirstPage(TestProgram& program, const std::vector<EntrySpec>& left,
                   const std::vector<EntrySpec>& right) {
  ProgramState& state = program.state;
  FillList(state.left, left, "/left/dir/*");
  FillList(state.right, right, "/right/dir/*");
  // Pairing needs both lists filled, and the view is reset so that no window position of an
  // earlier page remains.
  state.comparison.Pair();
  state.view = ViewState{};
  RenderMainScreen(state);
}

// The half at the row must show an entry: the lookup gives the one at or above the row, so a blank
// half could lose an entry from higher up.
bool TakeShownEntryOff(ProgramState& state, Side side, int row) {
  const Slot slot = SlotAtRowOf(state, side, row);
  // The operation takes the entry out of its list, then the comparison off its row.
  Unlink(state.List(side), slot);
  state.List(side)[slot].deleted = true;
  --state.List(side).count;
  Outcome outcome;
  outcome.removed = EntryRef{side, slot};
  RowsInView inView(state);
  const bool closed = state.comparison.Apply(outcome, RowIndexAt(state, row), inView).closed;
  DrawList(state);
  return closed;
}

}  // namespace sidewise::testing
