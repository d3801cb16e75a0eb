// Moving through both trees in a real terminal: into a pair of subdirectories
// with Ctrl+PgDn, back with Ctrl+PgUp and Backspace, and Ctrl+R after a change
// made outside the program.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_steps.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

constexpr std::uint8_t kBarAttr = 0x79;

bool BarOn(const PtyTerm& term, int row) {
  for (int c = 1; c <= 39; ++c) {
    if (term.CellAttr(c, row) != kBarAttr) return false;
  }
  return true;
}

bool Shows(const PtyTerm& term, int row, const std::string& text) {
  return term.Text(row).find(text) != std::string::npos;
}

TEST(Trees, EntersRereadsAndLeavesAPairOfSubdirectories) {
  testing::TempTree tree;
  tree.File("left/a.txt", "a");
  tree.File("left/only/x", "x");
  tree.File("left/sub/inner.txt", "inner");
  tree.File("right/sub/other.txt", "other");
  PtyTerm term({.args = {tree.Path("left"), tree.Path("right")}});
  // Rows: ".", "..", a.txt, only, sub.
  BarOnRowWithSafetyOff(term, 10);

  term.Key(VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL);
  ASSERT_TRUE(term.WaitShown([&] {
    return Shows(term, 2, "left/sub/*.*") && Shows(term, 2, "right/sub/*.*") &&
           Cells(term, 1, 8, 9) == "inner.txt" && BarOn(term, 6);
  })) << term.Screen();
  EXPECT_NE(term.Text(9).find("other.txt"), std::string::npos) << term.Screen();

  tree.File("left/sub/added.txt", "added outside");
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  term.Char('r', VTERM_MOD_CTRL);
  ASSERT_TRUE(term.WaitShown([&] {
    return Cells(term, 1, 8, 9) == "added.txt" && Cells(term, 1, 9, 9) == "inner.txt";
  })) << term.Screen();
  // The bar stays on the row of its name: the new entry came before it.
  EXPECT_TRUE(BarOn(term, 9)) << term.Screen();

  term.Key(VTERM_KEY_PAGEUP, VTERM_MOD_CTRL);
  ASSERT_TRUE(term.WaitShown([&] {
    return Shows(term, 2, "left/*.*") && BarOn(term, 10) && Cells(term, 1, 10, 3) == "sub";
  })) << term.Screen();

  // A directory the right side lacks: its counts say so, and Backspace comes back.
  term.Key(VTERM_KEY_UP);
  term.Char('o');
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 23, "NO DIRECTORY"); })) << term.Screen();
  EXPECT_TRUE(Shows(term, 2, "right/only/*.*")) << term.Screen();
  term.Key(VTERM_KEY_BACKSPACE);
  ASSERT_TRUE(term.WaitShown([&] {
    return !Shows(term, 23, "NO DIRECTORY") && BarOn(term, 9) &&
           Cells(term, 1, 9, 4) == "only";
  })) << term.Screen();

  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Trees, StartsInTheTreeViewAndTSwitchesToTheDirectoriesAndBack) {
  testing::TempTree tree;
  tree.File("left/a/b.txt", "b");
  tree.File("left/a-b", "x");
  tree.File("right/a/b.txt", "b");
  tree.File("right/a/c/d.txt", "d");
  tree.File("right/a.b", "y");
  PtyTerm term({.args = {"--tree", tree.Path("left"), tree.Path("right")}});
  // Rows: a, a/b.txt, a/c, a/c/d.txt, a-b, a.b; no "." nor "..".
  ASSERT_TRUE(term.WaitShown([&] {
    return Cells(term, 1, 6, 12) == "a           " && Cells(term, 42, 6, 12) == "a           " &&
           Cells(term, 1, 7, 7) == "a/b.txt" && Cells(term, 42, 8, 3) == "a/c" &&
           Cells(term, 42, 9, 9) == "a/c/d.txt" && Cells(term, 1, 10, 3) == "a-b" &&
           Cells(term, 42, 11, 3) == "a.b";
  })) << term.Screen();
  EXPECT_EQ(Cells(term, 1, 8, 12), std::string(12, ' ')) << term.Screen();

  term.Char('t');
  ASSERT_TRUE(term.WaitShown([&] {
    return Cells(term, 1, 6, 2) == ". " && Cells(term, 1, 8, 3) == "a  " &&
           Cells(term, 1, 9, 3) == "a-b";
  })) << term.Screen();
  term.Char('T');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 42, 9, 9) == "a/c/d.txt"; }))
      << term.Screen();

  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
