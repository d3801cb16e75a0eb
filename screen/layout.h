#pragma once
// Where everything of the main screen stands, computed from the size of the
// terminal: the list rows, the two halves and the divider, the name field,
// the frame and its mouse labels, the paths, the status area, the Safety
// indicator, and where the boxes of 80 x 25 cells stand. At 80 x 25 it gives
// the classic screen cell for cell; at 80 x 24, the smallest, the list has one
// row fewer and every row below it stands one row higher.

#include <array>
#include <cstddef>

#include "dirmodel/dir_list.h"

namespace sidewise {

// The smallest screen the program draws on.
inline constexpr int kMinColumns = 80;
inline constexpr int kMinRows = 24;
// The rows of the classic screen, for which the boxes are drawn.
inline constexpr int kClassicRows = 25;
// The same at every size: the first list row and the left half's first column.
inline constexpr int kFirstListRow = 6;
inline constexpr int kLeftColumn = 1;

// One framed mouse label: its number (the hover state while it is lit), its
// text, the row of the text and the columns of its box (the text stands
// between them). A label on the top line closes onto the upper frame line,
// one on the bottom line hangs from the lower one.
struct LabelPlace {
  int number;
  const char* text;
  int row;
  int boxFirst;
  int boxLast;
  bool top;

  [[nodiscard]] int FirstText() const { return boxFirst + 1; }
  [[nodiscard]] int LastText() const { return boxLast - 1; }
};

struct Layout {
  int columns = kMinColumns;
  int rows = kClassicRows;

  // Rows of the frame.
  int titleRow = 1;
  int pathRow = 2;
  int helpRow = 4;
  int upperLine = 5;
  int lowerLine = 19;
  // The list area.
  int lastListRow = 18;
  int columnWidth = 39;    // cells of each half's list column
  int rightColumn = 42;    // first column of the right half
  int dividerColumn = 40;  // the first of the divider's two columns
  int nameCells = 12;      // the name field of a row
  // Centred texts of the frame and the paths' halves of row 2.
  int titleColumn = 36;
  int helpColumn = 31;
  int pathHalf = 40;  // cells of each half of row 2
  // The status area: its first row, the label and number columns of each side.
  int statusRow = 23;
  int leftStatusLabel = 20;
  int rightStatusLabel = 60;
  int leftNumbers = 7;
  int rightNumbers = 47;
  // The detail line of the bar's entry: the row above the status numbers.
  int detailRow = 22;
  // The Safety indicator.
  int safetyColumn = 36;
  int safetyRow = 25;
  std::array<LabelPlace, 7> labels{};
  // Where a box drawn for 80 x 25 stands: moved right by `boxShift`, and down
  // by `bottomShift` when it belongs to the bottom of the screen (up by one at
  // 24 rows, its top row off the screen).
  int boxShift = 0;
  int bottomShift = 0;

  [[nodiscard]] int ListRows() const { return lastListRow - kFirstListRow + 1; }
  [[nodiscard]] bool OnListRow(int row) const {
    return row >= kFirstListRow && row <= lastListRow;
  }
  [[nodiscard]] int ColumnOf(Side side) const {
    return side == Side::kLeft ? kLeftColumn : rightColumn;
  }
  // Any column left of the divider belongs to the left side.
  [[nodiscard]] Side SideAt(int column) const {
    return column < dividerColumn ? Side::kLeft : Side::kRight;
  }
  // The list column (left or right half) of a cell, or 0 for the divider and beyond.
  [[nodiscard]] int ListColumnAt(int column) const;
  // The label whose text cells hold the cell, or nullptr.
  [[nodiscard]] const LabelPlace* LabelAt(int column, int row) const;
  [[nodiscard]] const LabelPlace* LabelNumbered(int number) const;

  friend bool operator==(const Layout&, const Layout&) = default;
};

// The layout of a screen of that size (at least 80 x 24).
[[nodiscard]] Layout LayoutFor(int columns, int rows);

}  // namespace sidewise
