// The difference view through a real terminal: F3 on a pair of files shows
// their lines side by side, ">" takes a change across, Esc and YES save it,
// and "U" on the main screen takes the save back.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_steps.h"
#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

// Rows: "." 6, ".." 7, f.txt 8.
struct DiffSides {
  // Declared first because the initialisers below call it, and members are initialised in the
  // order of their declaration.
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
  std::string leftFile = tree.File("left/f.txt", "one\ntwo\nthree\nfour\n");
  std::string rightFile = tree.File("right/f.txt", "one\nTWO\nthree\nfour\nfive\n");
};

TEST(DiffView, F3ShowsThePairTakesAChangeAcrossSavesItAndUTakesItBack) {
  DiffSides sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  BarOnRowWithSafetyOff(term, 8);

  term.FunctionKey(3);
  // The counts read from left to right: "two" to "TWO" is one line removed and one added, "five"
  // is one more added, hence 2 added and 1 removed.
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Text(1).starts_with(" f.txt: 2 changes, 2 lines added, 1 removed ");
  })) << term.Screen();
  EXPECT_EQ(Cells(term, 1, 4, 5), "2 two");
  EXPECT_EQ(term.CellChar(40, 4), U'\u2502');
  EXPECT_EQ(Cells(term, 41, 4, 5), "2 TWO");
  // Line n of the files stands on row n + 2 here. Column 1 holds the line number and the text
  // begins at column 3, so this cell is the "t" of "two"; on the right half the text begins at
  // column 43.
  EXPECT_EQ(term.CellAttr(3, 4), kBar) << "the changed characters are marked";
  EXPECT_EQ(term.CellAttr(3, 3), kNormal);
  EXPECT_EQ(Cells(term, 41, 7, 6), "5 five");
  EXPECT_EQ(term.CellAttr(43, 7), kUnlike);
  EXPECT_EQ(term.CellAttr(1, 7), 0x10) << "a blank band against the line of one side";
  EXPECT_TRUE(term.Text(24).starts_with(" change 1 of 2 "));
  EXPECT_TRUE(term.Text(25).starts_with(" N/B CHANGE  > < TAKE ACROSS"));

  // The left line replaces the right one, so "TWO" becomes "two" and only the added "five" is left
  // to count.
  term.Char('>');
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Text(1).starts_with(" f.txt: 1 change, 1 line added, 0 removed ");
  })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Screen().find("SAVE THE CHANGES TAKEN ACROSS?") != std::string::npos;
  })) << term.Screen();
  term.Char('Y');
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(22).starts_with("saved f.txt"); }))
      << term.Screen();
  EXPECT_EQ(term.CellAttr(1, 8), kBar) << "the bar where it was";
  // Read only once the "saved" line shows, so that the write is over. "five" is still there
  // because its change was not taken across.
  EXPECT_EQ(FileContents(sides.rightFile), "one\ntwo\nthree\nfour\nfive\n");

  term.Char('U');
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Screen().find("UNDO") != std::string::npos;
  })) << term.Screen();
  term.Char('Y');
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(22).starts_with("undone "); }))
      << term.Screen();
  // The undo brings back "TWO", the line that the save had replaced.
  EXPECT_EQ(FileContents(sides.rightFile), "one\nTWO\nthree\nfour\nfive\n");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(DiffView, XOnALoneFileSaysItIsNotAPair) {
  DiffSides sides;
  // Made before the program starts, so that the list has it from the beginning; it sorts after
  // f.txt on row 8 and so stands on row 9.
  sides.tree.File("left/g.txt", "alone");
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  BarOnRowWithSafetyOff(term, 9);
  term.Char('X');
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(22).starts_with("NOT A PAIR OF FILES"); }))
      << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
