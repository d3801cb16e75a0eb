/*
 * Checks the positions that LayoutFor computes from a screen size, and the answers Layout gives
 * about a cell. The first test compares each size of a table with literal numbers, then looks up
 * the seven labels and finds them again through LabelAt. The second takes one size and asks which
 * side, list column or list row a cell belongs to. Columns and rows count from 1.
 */
#include "screen/layout.h"

#include <gtest/gtest.h>

#include <string>

namespace sidewise {
namespace {

// The table fills these members by position, so a member added or moved here has to be added or
// moved in each row there.
struct LayoutCase {
  int columns;
  int rows;
  // Seven less than the height: 25 rows give 18, 43 give 36.
  int lastListRow;
  // Half the columns, rounded down, less one: 81 columns give 39 just as 80 do, and the spare
  // column stays free at the right edge.
  int columnWidth;
  int rightColumn;
  int dividerColumn;
  // What the list column has beyond 27 other cells: a width of 39 gives 12, 65 gives 38.
  int nameCells;
  int titleColumn;
  int helpColumn;
  int pathHalf;
  int statusRow;
  int rightNumbers;
  int safetyColumn;
  // With bottomShift, the distance from the 80 x 25 places: 132 x 43 gives (132 - 80) / 2 = 26 and
  // 43 - 25 = 18.
  int boxShift;
  int bottomShift;
  // The boxes of the labels, first and last column: PAGE, PRINT, SAFETY, SELECT.
  int pageBox[2];
  int printBox[2];
  int safetyBox[2];
  int selectBox[2];
};

TEST(LayoutFor, PlacesEverythingFromTheSize) {
  const LayoutCase cases[] = {
      {80, 25, 18, 39, 42, 40, 12, 36, 31, 40, 23, 47, 36, 0, 0, {75, 80}, {20, 26}, {37, 44},
       {56, 63}},
      {81, 25, 18, 39, 42, 40, 12, 36, 32, 40, 23, 47, 36, 0, 0, {76, 81}, {20, 26}, {37, 44},
       {56, 63}},
      {132, 43, 36, 65, 68, 66, 38, 62, 57, 66, 41, 73, 62, 26, 18, {127, 132}, {33, 39},
       {63, 70}, {95, 102}},
      {160, 50, 43, 79, 82, 80, 52, 76, 71, 80, 48, 87, 76, 40, 25, {155, 160}, {40, 46},
       {77, 84}, {116, 123}},
      {200, 60, 53, 99, 102, 100, 72, 96, 91, 100, 58, 107, 96, 60, 35, {195, 200}, {50, 56},
       {97, 104}, {146, 153}},
      // The smallest screen: one list row fewer, the rows below it one higher, and
      // the boxes of the bottom edge one row higher too.
      {80, 24, 17, 39, 42, 40, 12, 36, 31, 40, 22, 47, 36, 0, -1, {75, 80}, {20, 26}, {37, 44},
       {56, 63}},
      // Smaller than the screen the program needs: laid out as 80 x 24.
      {70, 20, 17, 39, 42, 40, 12, 36, 31, 40, 22, 47, 36, 0, -1, {75, 80}, {20, 26}, {37, 44},
       {56, 63}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    const Layout layout = LayoutFor(c.columns, c.rows);
    EXPECT_EQ(layout.lastListRow, c.lastListRow);
    EXPECT_EQ(layout.lowerLine, c.lastListRow + 1);
    EXPECT_EQ(layout.upperLine, 5);
    // The list starts at row 6, below the upper line, so a last row of 18 makes 13 rows.
    EXPECT_EQ(layout.ListRows(), c.lastListRow - 5);
    EXPECT_EQ(layout.columnWidth, c.columnWidth);
    EXPECT_EQ(layout.rightColumn, c.rightColumn);
    EXPECT_EQ(layout.dividerColumn, c.dividerColumn);
    EXPECT_EQ(layout.nameCells, c.nameCells);
    EXPECT_EQ(layout.titleColumn, c.titleColumn);
    EXPECT_EQ(layout.helpColumn, c.helpColumn);
    EXPECT_EQ(layout.pathHalf, c.pathHalf);
    EXPECT_EQ(layout.statusRow, c.statusRow);
    EXPECT_EQ(layout.leftNumbers, 7);
    EXPECT_EQ(layout.rightNumbers, c.rightNumbers);
    EXPECT_EQ(layout.rightStatusLabel, c.rightNumbers + 13);
    EXPECT_EQ(layout.safetyColumn, c.safetyColumn);
    // The bottom row of the screen, but never above 24, the height used for a smaller screen.
    EXPECT_EQ(layout.safetyRow, std::max(c.rows, 24));
    EXPECT_EQ(layout.detailRow, layout.statusRow - 1);
    EXPECT_EQ(layout.boxShift, c.boxShift);
    EXPECT_EQ(layout.bottomShift, c.bottomShift);
    // The right half never passes the screen, and the halves have the same cells.
    EXPECT_LE(layout.rightColumn + layout.columnWidth - 1, layout.columns);

    // The labels stand one row below the lower line: a last list row of 18 gives 20.
    const int bottomRow = c.lastListRow + 2;
    struct Box {
      int number;
      int row;
      const int* columns;
    };
    // The left boxes stay at columns 1 to 8 for every size, so the table has no member for them.
    const int scrollBox[2] = {1, 8};
    const Box boxes[] = {{1, 4, scrollBox},      {2, bottomRow, scrollBox},
                         {3, 4, c.pageBox},      {4, bottomRow, c.pageBox},
                         {5, bottomRow, c.printBox}, {6, bottomRow, c.safetyBox},
                         {7, bottomRow, c.selectBox}};
    for (const Box& box : boxes) {
      SCOPED_TRACE("label " + std::to_string(box.number));
      const LabelPlace* label = layout.LabelNumbered(box.number);
      // Ends the test on a missing label, since the lines below read through the pointer.
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->row, box.row);
      EXPECT_EQ(label->boxFirst, box.columns[0]);
      EXPECT_EQ(label->boxLast, box.columns[1]);
      EXPECT_EQ(label->LastText() - label->FirstText() + 1,
                static_cast<int>(std::string(label->text).size()));
      // The hit test finds the label by its text cells and not by its box lines.
      EXPECT_EQ(layout.LabelAt(label->FirstText(), label->row), label);
      EXPECT_EQ(layout.LabelAt(label->LastText(), label->row), label);
      EXPECT_EQ(layout.LabelAt(label->boxFirst, label->row), nullptr);
      EXPECT_EQ(layout.LabelAt(label->boxLast, label->row), nullptr);
    }
  }
}

TEST(Layout, TellsTheSideAndTheListColumnOfACell) {
  // 160 columns split into 1 to 79, the divider at 80 and 81, and 82 to 160.
  const Layout layout = LayoutFor(160, 50);
  const struct {
    int column;
    Side side;
    int listColumn;
  } cases[] = {
      {1, Side::kLeft, 1},     {79, Side::kLeft, 1},   {80, Side::kRight, 0},
      {81, Side::kRight, 0},   {82, Side::kRight, 82}, {160, Side::kRight, 82},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    // The divider cells count as the right side here, while their list column is 0 because no list
    // stands there.
    EXPECT_EQ(layout.SideAt(c.column), c.side);
    EXPECT_EQ(layout.ListColumnAt(c.column), c.listColumn);
  }
  // With 50 rows the list runs from 6 to 50 - 7 = 43; rows 5 and 44 hold the lines around it.
  EXPECT_TRUE(layout.OnListRow(6));
  EXPECT_TRUE(layout.OnListRow(43));
  EXPECT_FALSE(layout.OnListRow(44));
  EXPECT_FALSE(layout.OnListRow(5));
}

}  // namespace
}  // namespace sidewise
