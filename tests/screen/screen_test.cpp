/*
 * Checks the drawing calls of Screen on a display held in memory: text, attributes, cursor, boxes,
 * centring, padding, scrolling, and saving and restoring cells. Most tests share a fixture that
 * gives them a blank display with a Screen on top; they draw through the Screen and read the cells
 * straight from the display. Calls that can refuse their arguments leave a code in lastStatus,
 * which the next such call overwrites, so it is read right after the call. Cells count from 1,
 * except in ScrollWindow, whose rectangle counts from 0.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include "platform/memory_display.h"
#include "platform/utf8.h"

namespace sidewise {
namespace {

// The characters of `count` cells from (column, row), as UTF-8.
std::string TextOf(const MemoryDisplay& display, int column, int row, int count) {
  // Collects whole code points first, so one cell adds one element whatever its length in UTF-8.
  std::u32string text;
  for (int i = 0; i < count; ++i) text += display.Get(column + i, row).ch;
  return EncodeUtf8(text);
}

class ScreenTest : public ::testing::Test {
 protected:
  MemoryDisplay display;
  // Declared after the display it refers to, because members are built in that order and destroyed
  // in the reverse one.
  Screen screen{display};

  std::string Text(int column, int row, int count) { return TextOf(display, column, row, count); }
};

TEST_F(ScreenTest, PaintAttrWrapsToTheNextRowAndKeepsCharacters) {
  screen.MoveCursor(79, 4);
  screen.WriteText("xyz");
  // Three cells from column 79 are 79 and 80 of row 4 and then column 1 of row 5.
  screen.PaintAttr(79, 4, 3, 0x4E);
  EXPECT_EQ(display.Get(79, 4), (Cell{U'x', 0x4E}));
  EXPECT_EQ(display.Get(80, 4).attr, 0x4E);
  EXPECT_EQ(display.Get(1, 5), (Cell{U'z', 0x4E}));
  EXPECT_EQ(display.Get(2, 5).attr, 0x07);
  EXPECT_EQ(display.Get(78, 4).attr, 0x07);
}

TEST_F(ScreenTest, WriteTextNeverReachesTheLastCell) {
  screen.MoveCursor(79, 25);
  // The text colour is the low half of the attribute and the background the high half: 14 on 1
  // gives 0x1E.
  screen.SetTextColours(14, 1);
  screen.WriteText("ab");
  EXPECT_EQ(display.Get(79, 25), (Cell{U'a', 0x1E}));
  EXPECT_EQ(display.Get(80, 25), Cell{});
}

TEST_F(ScreenTest, MoveCursorOutsideTheScreenLeavesIt) {
  screen.MoveCursor(10, 3);
  // One bad coordinate is enough to refuse the move; the valid one isn't taken over either.
  screen.MoveCursor(0, 3);
  screen.MoveCursor(10, 26);
  EXPECT_EQ(screen.CursorColumn(), 10);
  EXPECT_EQ(screen.CursorRow(), 3);
}

TEST_F(ScreenTest, DrawBoxStopsWhereItsArgumentsFail) {
  struct Case {
    int column, row, width, height;
    int status;
    const char* topRow;  // the cells from the corner on the top row
  };
  // The row is checked first, then the column, both before drawing. Width and height are checked
  // on the way: a width of 1 fails after the first corner, and a height of 1 after the whole top
  // row, so these parts stay on the screen.
  const Case cases[] = {
      {1, 0, 5, 3, 1, "     "},
      {0, 2, 5, 3, 2, "     "},
      {3, 2, 1, 3, 3, "\u250c    "},
      {3, 2, 4, 1, 4, "\u250c\u2500\u2500\u2510 "},
      {3, 2, 2, 2, 0, "\u250c\u2510   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 100 + c.height);
    MemoryDisplay fresh;
    Screen s(fresh);
    s.DrawBox('S', 'S', c.column, c.row, c.width, c.height, 0x07);
    EXPECT_EQ(s.lastStatus, c.status);
    // The first case has row 0, which can't be read back.
    if (c.row >= 1) {
      EXPECT_EQ(TextOf(fresh, 3, c.row, 5), c.topRow);
    }
  }
  screen.DrawBox('S', 'S', 3, 2, 2, 2, 0x07);
  EXPECT_EQ(Text(3, 3, 3), "\u2514\u2518 ") << "a 2 x 2 box is four corners";
}

// The first letter sets the horizontal lines and the second the vertical ones. D in either case
// means double; another letter, such as the x here, gives single lines.
TEST_F(ScreenTest, DrawBoxStylesPickTheirCharacters) {
  screen.DrawBox('D', 'd', 1, 1, 3, 3, 0x07);
  screen.DrawBox('s', 'D', 5, 1, 3, 3, 0x07);
  screen.DrawBox('D', 'x', 9, 1, 3, 3, 0x07);
  EXPECT_EQ(Text(1, 1, 11), "\u2554\u2550\u2557 \u2553\u2500\u2556 \u2552\u2550\u2555");
  EXPECT_EQ(Text(1, 2, 11), "\u2551 \u2551 \u2551 \u2551 \u2502 \u2502");
  EXPECT_EQ(Text(1, 3, 11), "\u255a\u2550\u255d \u2559\u2500\u255c \u2558\u2550\u255b");
}

TEST_F(ScreenTest, WriteCentredPutsTheLargerHalfRight) {
  // Five of the 8 cells are blank: 2 go left and 3 right. The first attribute is for the blanks,
  // the second for the text.
  screen.WriteCentred("abc", 1, 1, 8, 0x40, 0x07);
  EXPECT_EQ(Text(1, 1, 9), "  abc    ");
  EXPECT_EQ(display.Get(2, 1).attr, 0x40);
  EXPECT_EQ(display.Get(3, 1).attr, 0x07);
  EXPECT_EQ(display.Get(8, 1).attr, 0x40);
  EXPECT_EQ(display.Get(9, 1).attr, 0x07) << "nothing past the field";
  EXPECT_EQ(screen.lastStatus, 0);

  const std::string thirty(30, 'x');
  // Text wider than the field isn't cut: all 30 characters are written from the field's first
  // column, and the status reports it.
  screen.WriteCentred(thirty, 5, 2, 28, 0x40, 0x07);
  EXPECT_EQ(Text(5, 2, 30), thirty);
  EXPECT_EQ(screen.lastStatus, 1);
}

TEST_F(ScreenTest, PadLeftAndPadRight) {
  std::string text = "7";
  PadLeft(screen, text, '0', 2);
  EXPECT_EQ(text, "07");
  EXPECT_EQ(screen.lastStatus, 0);
  text = "ab";
  // The number is the total length wanted, not the count of characters to add. Text that already
  // has it stays as it is, with status 1.
  PadRight(screen, text, '.', 2);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(screen.lastStatus, 1);
  PadRight(screen, text, '.', 0);
  EXPECT_EQ(screen.lastStatus, 1);
  PadRight(screen, text, '.', 5);
  EXPECT_EQ(text, "ab...");
}

TEST_F(ScreenTest, ScrollWindowMovesAndBlanksOnlyItsRectangle) {
  for (int row = 6; row <= 8; ++row) {
    screen.MoveCursor(1, row);
    // The digit tells which row a line came from, and the 45 characters reach past column 39, so
    // that movement outside the window would show.
    screen.WriteText(std::string(1, static_cast<char>('0' + row)) + std::string(44, '-'));
  }
  // Columns 0 to 38 and rows 5 to 7 are the cells 1 to 39 of rows 6 to 8. Moving up by one leaves
  // row 8 free, and it is filled with blanks in the given attribute.
  screen.ScrollWindow(kScrollUp, 1, 0, 5, 38, 7, 0x10);
  EXPECT_EQ(Text(1, 6, 1), "7");
  EXPECT_EQ(Text(1, 7, 1), "8");
  EXPECT_EQ(Text(1, 8, 39), std::string(39, ' '));
  EXPECT_EQ(display.Get(1, 8).attr, 0x10);
  EXPECT_EQ(Text(40, 8, 1), "-") << "outside the rectangle nothing moves";
  screen.ScrollWindow(kScrollDown, 1, 0, 5, 38, 7, 0x10);
  EXPECT_EQ(Text(1, 6, 1), " ");
  EXPECT_EQ(Text(1, 7, 1), "7");
  // A count of 0 moves nothing and blanks the whole window, here rows 6 to 18.
  screen.ScrollWindow(kScrollUp, 0, 0, 5, 38, 17, 0x10);
  for (int row = 6; row <= 18; ++row) EXPECT_EQ(Text(1, row, 39), std::string(39, ' ')) << row;
}

TEST_F(ScreenTest, SaveAndClearThenRestoreGivesEveryCellBack) {
  screen.SetTextColours(3, 4);
  screen.MoveCursor(10, 20);
  screen.WriteText("status line text");
  const Cell before = display.Get(12, 20);
  CellBuffer saved;
  screen.SaveAndClear(saved, 10, 20, 50, 6, 0x40);
  EXPECT_EQ(display.Get(12, 20), (Cell{U' ', 0x40}));
  // Gets the same rectangle as the save, since the buffer is a plain run of its 50 x 6 = 300
  // cells.
  screen.RestoreCells(saved, 10, 20, 50, 6);
  EXPECT_EQ(display.Get(12, 20), before);
  EXPECT_EQ(saved.size(), 300u);
}

}  // namespace
}  // namespace sidewise
