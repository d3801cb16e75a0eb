// The comparison screen on a terminal larger than 80 x 25, and on the smallest,
// 80 x 24: the list rows, the halves and the name field follow its size, the
// labels and the boxes move with their edges, and a resize lays the screen out
// anew with the bar kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

// Left F01-F60 and "quarterly report Q1.txt"; right F01-F10 and
// "quarterly report Q2.txt". With "." and ".." the merged list has 64 rows.
struct Sides {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");

  Sides() {
    for (int i = 1; i <= 60; ++i) {
      const std::string name = (i < 10 ? "F0" : "F") + std::to_string(i);
      tree.File("left/" + name, "x");
      if (i <= 10) tree.File("right/" + name, "x");
    }
    tree.File("left/quarterly report Q1.txt", "one");
    tree.File("right/quarterly report Q2.txt", "two");
  }
};

void WaitForFrame(PtyTerm& term, int helpColumn) {
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, helpColumn, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  term.Settle();
}

void Click(PtyTerm& term, int column, int row) {
  term.MouseMove(column, row);
  term.MouseButton(1, true);
  term.MouseButton(1, false);
}

TEST(LargeScreen, At160x50FullNamesThirtyEightRowsTheBarACopyAndEveryLabel) {
  Sides sides;
  PtyTerm term({.args = {sides.left, sides.right}, .columns = 160, .rows = 50});
  WaitForFrame(term, 71);
  // The frame: divider at columns 80 and 81, lines on rows 5 and 44, the
  // labels on rows 4 and 45, the status area on rows 48 to 50.
  EXPECT_EQ(Cells(term, 76, 1, 8), "SIDEWISE");
  EXPECT_EQ(Cells(term, 80, 20, 2), "##");
  EXPECT_EQ(Cells(term, 1, 44, 3), "###");
  EXPECT_EQ(Cells(term, 2, 45, 6), "SCROLL");
  EXPECT_EQ(Cells(term, 156, 4, 4), "PAGE");
  EXPECT_EQ(Cells(term, 41, 45, 5), "PRINT");
  EXPECT_EQ(Cells(term, 78, 45, 6), "SAFETY");
  EXPECT_EQ(Cells(term, 117, 45, 6), "SELECT");
  EXPECT_EQ(Cells(term, 20, 48, 11), "FILES FOUND");
  EXPECT_EQ(Cells(term, 100, 50, 10), "BYTES FREE");
  EXPECT_EQ(Cells(term, 97, 48, 2), "13");  // ".", "..", F01-F10 and Q2
  // 38 list rows: ".", "..", F01 ... F36 on row 43.
  EXPECT_EQ(Cells(term, 1, 43, 3), "F36");
  EXPECT_EQ(Cells(term, 1, 44, 3), "###");
  // Page down by the 26 rows that remain: both long names whole, on their own rows.
  Click(term, 157, 45);  // lower PAGE
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 1, 6, 3) == "F25"; })) << term.Screen();
  EXPECT_EQ(Cells(term, 1, 42, 24), "quarterly report Q1.txt ");
  EXPECT_EQ(Cells(term, 82, 43, 24), "quarterly report Q2.txt ");
  Click(term, 157, 4);  // upper PAGE
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 1, 6, 1) == "."; })) << term.Screen();

  // SELECT shows the bar over the left half; the SCROLL labels move it.
  Click(term, 118, 45);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 79, kBar); })) << term.Screen();
  EXPECT_EQ(Cells(term, 76, 50, 9), "Safety ON");
  Click(term, 3, 45);  // lower SCROLL
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 7, 79, kBar); })) << term.Screen();
  Click(term, 3, 4);  // upper SCROLL
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 79, kBar); })) << term.Screen();
  Click(term, 80, 45);  // SAFETY
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 76, 50, 10) == "Safety OFF"; }))
      << term.Screen();

  // End: the last page, the bar on the last row; Home: back to the top.
  term.Key(VTERM_KEY_END);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 43, 79, kBar); })) << term.Screen();
  EXPECT_EQ(Cells(term, 1, 42, 23), "quarterly report Q1.txt");
  term.Key(VTERM_KEY_HOME);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 79, kBar); })) << term.Screen();
  for (int i = 0; i < 14; ++i) term.Key(VTERM_KEY_DOWN);  // F13 on row 20
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 20, 79, kBar); })) << term.Screen();
  EXPECT_EQ(Cells(term, 82, 20, 3), "   ");
  term.Char('c');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 82, 20, 3) == "F13"; })) << term.Screen();
  EXPECT_TRUE(fs::exists(sides.right + "/F13"));
  EXPECT_EQ(Cells(term, 97, 48, 2), "14");  // files found on the right, with the copy

  // PRINT opens the print menu in the middle of the top of the screen.
  Click(term, 42, 45);
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Screen().find("PRINT OPTIONS") != std::string::npos ||
           term.Screen().find("PRINTER NOT ONLINE") != std::string::npos;
  })) << term.Screen();
  const std::string screen = term.Screen();
  if (screen.find("PRINT OPTIONS") != std::string::npos) {
    // The box stands where it stands on 80 x 25, forty columns to the right.
    EXPECT_NE(term.Text(6).find("PRINT OPTIONS"), std::string::npos) << screen;
    EXPECT_GT(term.Text(6).find("PRINT OPTIONS"), 40u) << screen;
  } else {
    EXPECT_NE(term.Text(47).find("PRINTER NOT ONLINE"), std::string::npos) << screen;
  }
  term.Key(VTERM_KEY_ESCAPE);
  term.Settle();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// The smallest terminal, the default window of most terminal emulators: twelve
// list rows, every row below them one higher than at 80 x 25, and the boxes
// and the help pages whole.
TEST(LargeScreen, At80x24TwelveListRowsTheRowsBelowOneHigherAndWholeBoxes) {
  Sides sides;
  PtyTerm term({.args = {sides.left, sides.right}, .rows = 24});
  WaitForFrame(term, 31);
  EXPECT_EQ(Cells(term, 36, 1, 8), "SIDEWISE");
  EXPECT_EQ(Cells(term, 1, 17, 3), "F10");  // ".", "..", F01 ... F10 on row 17
  EXPECT_EQ(Cells(term, 1, 18, 3), "###");
  EXPECT_EQ(Cells(term, 2, 19, 6), "SCROLL");
  EXPECT_EQ(Cells(term, 20, 22, 11), "FILES FOUND");
  EXPECT_EQ(Cells(term, 20, 24, 10), "BYTES FREE");

  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 36, 24, 9) == "Safety ON"; }))
      << term.Screen();
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  term.Char('D');  // F01
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Text(20).find("WARNING") != std::string::npos &&
           term.Text(21).find("DELETE FILE?") != std::string::npos &&
           term.Text(23).find("PRESS ENTER KEY TO CONTINUE") != std::string::npos;
  })) << term.Screen();
  EXPECT_EQ(Cells(term, 33, 3, 3), "YES");
  term.Char('n');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 2, 19, 6) == "SCROLL"; })) << term.Screen();
  EXPECT_TRUE(fs::exists(sides.left + "/F01"));

  term.FunctionKey(1);
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Text(3).find("HELP SCREEN") != std::string::npos &&
           term.Text(23).find("PRESS PAGE DOWN KEY FOR NEXT PAGE") != std::string::npos;
  })) << term.Screen();
  EXPECT_NE(term.Text(22).find("ENTER KEY"), std::string::npos) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 2, 19, 6) == "SCROLL"; })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(LargeScreen, AResizeLaysOutAnewAndKeepsTheBarOnItsEntry) {
  Sides sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  WaitForFrame(term, 31);
  term.FunctionKey(5);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_RIGHT);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 42, 9, 39, kBar); })) << term.Screen();
  EXPECT_EQ(Cells(term, 42, 9, 3), "F02");

  term.Resize(160, 50);
  WaitForFrame(term, 71);
  EXPECT_TRUE(AttrRun(term, 82, 9, 79, kBar)) << term.Screen();
  EXPECT_EQ(Cells(term, 82, 9, 3), "F02");
  EXPECT_EQ(Cells(term, 1, 43, 3), "F36");
  EXPECT_EQ(Cells(term, 76, 50, 9), "Safety ON");

  // Down to row 40, then back to 80 x 25: the entry stays under the bar, now on row 18.
  for (int i = 0; i < 31; ++i) term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 82, 40, 79, kBar); })) << term.Screen();
  EXPECT_EQ(Cells(term, 1, 40, 3), "F33");
  term.Resize(80, 25);
  WaitForFrame(term, 31);
  EXPECT_TRUE(AttrRun(term, 42, 18, 39, kBar)) << term.Screen();
  EXPECT_EQ(Cells(term, 1, 18, 3), "F33");
  EXPECT_EQ(Cells(term, 36, 25, 9), "Safety ON");
  term.Key(VTERM_KEY_UP);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 42, 17, 39, kBar); })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(LargeScreen, CharactersOfTwoColumnsTakeTwoCellsAndTheColumnsLineUp) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  const std::string wide = "\xE4\xB8\xAD\xE6\x96\x87";  // two characters of two columns
  tree.File("left/" + wide + ".txt", "a");
  tree.File("left/" + wide + wide + wide + "x.txt", "b");  // 15 cells: cut
  tree.File("left/e\xCC\x81.txt", "c");                   // a combining accent
  PtyTerm term({.args = {"--no-mouse", left, right}});
  WaitForFrame(term, 31);
  // Rows 6 and 7 hold "." and ".."; the names sort by their bytes: e... first.
  EXPECT_EQ(term.CellText(1, 8), "e\xCC\x81");  // the accent joins its letter's cell
  EXPECT_EQ(Cells(term, 2, 8, 5), ".txt ");
  EXPECT_EQ(term.CellChar(1, 9), U'\u4E2D');
  EXPECT_EQ(term.CellChar(3, 9), U'\u6587');
  EXPECT_EQ(Cells(term, 5, 9, 4), ".txt");
  // Cut in its middle, never inside a character: three wide, "~", the end.
  EXPECT_EQ(term.CellChar(1, 10), U'\u4E2D');
  EXPECT_EQ(term.CellChar(5, 10), U'\u4E2D');
  EXPECT_EQ(Cells(term, 7, 10, 6), "~x.txt");
  for (int row = 8; row <= 10; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Cells(term, 14, row, 3), Cells(term, 14, 6, 3));  // the dates line up
    EXPECT_EQ(Cells(term, 40, row, 2), "##");                   // and the divider
  }
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
