// Names as the user sees them at 80 x 25: cut in their middle so that names
// that differ at their end read apart, a decomposed accent in its letter's
// cell, and a path of wide characters on row 2 in two cells a character.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

TEST(Names, ShowAsTheTerminalDoesAndReadApartWhenCut) {
  testing::TempTree tree;
  const std::string wide = "\xE4\xB8\xAD\xE6\x96\x87";  // two characters of two columns
  const std::string left = tree.Dir(wide);
  const std::string right = tree.Dir("right");
  tree.File(wide + "/e\xCC\x81" "cole.txt", "a");  // "école" with a combining accent
  tree.File(wide + "/quarterly report Q1.txt", "b");
  tree.File(wide + "/quarterly report Q2.txt", "c");
  PtyTerm term({.args = {"--no-mouse", left, right}});
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 1, 9, 12) == "quarte~1.txt"; })) << term.Screen();
  term.Settle();
  // Rows 6 and 7 hold "." and ".."; the names sort by their bytes.
  EXPECT_EQ(term.CellText(1, 8), "e\xCC\x81");
  EXPECT_EQ(Cells(term, 2, 8, 9), "cole.txt ");
  EXPECT_EQ(Cells(term, 14, 8, 3), Cells(term, 14, 9, 3));  // the dates line up
  EXPECT_EQ(Cells(term, 1, 10, 12), "quarte~2.txt");
  // Row 2: the path's wide characters take two cells each.
  int at = 0;
  for (int column = 1; column <= 40 && at == 0; ++column) {
    if (term.CellChar(column, 2) == U'\u4E2D') at = column;
  }
  ASSERT_NE(at, 0) << term.Text(2);
  EXPECT_EQ(term.CellChar(at + 2, 2), U'\u6587') << term.Text(2);
  EXPECT_EQ(Cells(term, at + 4, 2, 1), "/") << term.Text(2);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
