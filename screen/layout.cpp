/*
 * Works out where the parts of the main screen stand for a given terminal size, and tells which
 * list column or mouse label a cell belongs to. LayoutFor fixes the list's rows and the two halves
 * first and derives later places from them, so the order of its assignments matters. The lookups
 * read a finished Layout and change nothing; columns and rows count from 1.
 */
#include "screen/layout.h"

#include <algorithm>

namespace sidewise {

namespace {

// The cells of a row beside a name: " MM/DD/YY HH:MM:SS " and eight of size.
constexpr int kCellsBesideName = 27;
constexpr int kDividerCells = 2;
constexpr int kTitleCells = 8;      // "SIDEWISE"
constexpr int kHelpCells = 17;      // "Press F1 For Help"
constexpr int kStatusLabelAt = 20;  // from the start of a half of the screen
constexpr int kNumbersAt = 7;
constexpr int kFromLastListRowToLine = 1;
constexpr int kListRowsBelow = 7;   // the rows below the list area
constexpr int kScrollBoxLast = 8;
constexpr int kPageBoxCells = 6;
constexpr int kPrintBoxCells = 7;
constexpr int kSafetyBoxBefore = 3;  // the SAFETY box starts this far before the divider
constexpr int kSafetyBoxCells = 8;
constexpr int kSelectBoxCells = 8;
constexpr int kSelectBoxBeforeMiddle = 5;
constexpr int kSafetyIndicatorBefore = 4;

}  // namespace

int Layout::ListColumnAt(int column) const {
  if (column >= kLeftColumn && column < kLeftColumn + columnWidth) return kLeftColumn;
  // An odd width leaves a spare cell at the right edge, which counts as the right half: at 81
  // columns the half starts at 42 and has 39 cells, yet column 81 still gives 42.
  if (column >= rightColumn && column <= columns) return rightColumn;
  return 0;
}

const LabelPlace* Layout::LabelAt(int column, int row) const {
  for (const LabelPlace& label : labels) {
    // The box's edges do not count as a hit: a box over columns 1 to 8 answers from 2 to 7.
    if (row == label.row && column >= label.FirstText() && column <= label.LastText()) {
      return &label;
    }
  }
  return nullptr;
}

const LabelPlace* Layout::LabelNumbered(int number) const {
  for (const LabelPlace& label : labels) {
    if (label.number == number) return &label;
  }
  return nullptr;
}

Layout LayoutFor(int columns, int rows) {
  Layout layout;
  // A smaller terminal is laid out as 80 x 24, so some places may then lie outside the real grid.
  layout.columns = std::max(columns, kMinColumns);
  layout.rows = std::max(rows, kMinRows);
  const int width = layout.columns;
  const int height = layout.rows;

  layout.lastListRow = height - kListRowsBelow;
  layout.lowerLine = layout.lastListRow + kFromLastListRowToLine;
  layout.columnWidth = (width - kDividerCells) / 2;
  layout.dividerColumn = kLeftColumn + layout.columnWidth;
  layout.rightColumn = layout.dividerColumn + kDividerCells;
  layout.nameCells = layout.columnWidth - kCellsBesideName;

  layout.titleColumn = (width - kTitleCells) / 2;
  layout.helpColumn = (width - kHelpCells) / 2;
  layout.pathHalf = width / 2;

  layout.statusRow = height - 2;
  layout.detailRow = layout.statusRow - 1;
  layout.leftStatusLabel = kStatusLabelAt;
  layout.rightStatusLabel = layout.pathHalf + kStatusLabelAt;
  layout.leftNumbers = kNumbersAt;
  layout.rightNumbers = layout.pathHalf + kNumbersAt;
  layout.safetyColumn = layout.dividerColumn - kSafetyIndicatorBefore;
  layout.safetyRow = height;

  // The help row keeps its default, 4, because the rows above the list do not depend on the size.
  const int topRow = layout.helpRow;
  const int bottomRow = layout.lowerLine + 1;
  const int pageFirst = width - kPageBoxCells + 1;
  const int printFirst = layout.columnWidth / 2 + 1;
  // With the divider at 40 the box takes columns 37 to 44, across both divider columns.
  const int safetyFirst = layout.dividerColumn - kSafetyBoxBefore;
  const int selectFirst = layout.rightColumn + layout.columnWidth / 2 - kSelectBoxBeforeMiddle;
  layout.labels = {{
      {1, "SCROLL", topRow, kLeftColumn, kScrollBoxLast, true},
      {2, "SCROLL", bottomRow, kLeftColumn, kScrollBoxLast, false},
      {3, "PAGE", topRow, pageFirst, width, true},
      {4, "PAGE", bottomRow, pageFirst, width, false},
      {5, "PRINT", bottomRow, printFirst, printFirst + kPrintBoxCells - 1, false},
      {6, "SAFETY", bottomRow, safetyFirst, safetyFirst + kSafetyBoxCells - 1, false},
      {7, "SELECT", bottomRow, selectFirst, selectFirst + kSelectBoxCells - 1, false},
  }};

  layout.boxShift = (width - kMinColumns) / 2;
  // This is -1 at 24 rows.
  layout.bottomShift = height - kClassicRows;
  return layout;
}

}  // namespace sidewise
