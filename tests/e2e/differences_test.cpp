// Finding the differences through a real terminal: the detail line, the
// colour of a pair of one date that is not alike, "==" and "<>" after A, and
// N and B walking the rows that differ, and V showing only them.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

// Rows: "." 6, ".." 7, a.txt 8 (the same), b.txt 9 (one byte differs), c.txt
// 10 (two sizes), d.txt 11 (left only); every entry of one time.
struct Differences {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");

  Differences() {
    using namespace std::chrono;
    const sys_seconds noon = sys_days{year{2020} / 1 / 1} + hours{12};
    const fs::file_time_type time = file_clock::from_sys(noon);
    for (const auto& [name, contents] : {std::pair{"left/a.txt", "hello"},
                                         {"right/a.txt", "hello"}, {"left/b.txt", "hellx"},
                                         {"right/b.txt", "hello"}, {"left/c.txt", "hello!"},
                                         {"right/c.txt", "hello"}, {"left/d.txt", "alone"}}) {
      fs::last_write_time(tree.File(name, contents), time);
    }
    fs::last_write_time(left, time);
    fs::last_write_time(right, time);
  }
};

std::string Detail(const PtyTerm& term) { return term.Text(22); }

TEST(Differences, TheDetailLineColoursDividersAndNextAndPreviousDifference) {
  Differences sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}, .env = {{"TZ", "UTC"}}});
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  term.Settle();
  // Before any comparison: c.txt is of one date and two sizes, b.txt looks equal.
  EXPECT_TRUE(AttrRun(term, 1, 10, 39, kUnlike));
  EXPECT_TRUE(AttrRun(term, 42, 10, 39, kUnlike));
  EXPECT_TRUE(AttrRun(term, 1, 9, 39, kNormal));
  EXPECT_EQ(Detail(term), std::string(80, ' ')) << "no detail line without the bar";

  term.Char('N');
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 10, 39, kBar); })) << term.Screen();
  EXPECT_EQ(Detail(term).substr(0, 60),
            "c.txt  6 bytes  01/01/20 12:00:00  file  - same date, 6 and ");

  term.Char('A');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 40, 9, 2) == "<>"; })) << term.Screen();
  EXPECT_EQ(Cells(term, 40, 8, 2), "==");
  EXPECT_EQ(Cells(term, 40, 10, 2), "##") << "two sizes: never read";
  EXPECT_EQ(Detail(term).substr(0, 29), "Compared 2 pairs: 1 differ   ");
  EXPECT_TRUE(AttrRun(term, 1, 9, 39, kUnlike));
  EXPECT_TRUE(AttrRun(term, 42, 9, 39, kUnlike));

  term.Char('B');
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 9, 39, kBar); })) << term.Screen();
  EXPECT_NE(Detail(term).find("- same date, contents differ at byte 5"), std::string::npos)
      << Detail(term);
  term.Char('B');  // a.txt is the same and "." and ".." are equal
  ASSERT_TRUE(term.WaitShown([&] { return Detail(term).starts_with("no more differences"); }))
      << term.Screen();
  EXPECT_TRUE(AttrRun(term, 1, 9, 39, kBar));

  term.Char('N');
  term.Char('N');
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 11, 39, kBar); })) << term.Screen();
  EXPECT_NE(Detail(term).find("d.txt  5 bytes  01/01/20 12:00:00  file  - left only"),
            std::string::npos)
      << Detail(term);
  term.Key(VTERM_KEY_UP);
  term.Key(VTERM_KEY_UP);
  term.Key(VTERM_KEY_UP);
  term.Char('=');
  ASSERT_TRUE(term.WaitShown([&] {
    return AttrRun(term, 1, 8, 39, kBar) && Detail(term).find("same contents") != std::string::npos;
  })) << term.Screen();
  // Only the rows that differ: a.txt (the same) leaves, and the bar goes to
  // the nearest row, b.txt.
  term.Char('V');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 33, 4, 16) == "3 of 6 differ   "; }))
      << term.Screen();
  EXPECT_EQ(Cells(term, 1, 6, 5), "b.txt");
  EXPECT_EQ(Cells(term, 1, 7, 5), "c.txt");
  EXPECT_EQ(Cells(term, 1, 8, 5), "d.txt");
  EXPECT_EQ(Cells(term, 1, 9, 5), "     ");
  EXPECT_TRUE(AttrRun(term, 1, 6, 39, kBar));
  term.Char('V');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  // The bar stays on b.txt and on its screen row; the window moves.
  EXPECT_TRUE(AttrRun(term, 1, 6, 39, kBar));
  EXPECT_EQ(Cells(term, 1, 6, 5), "b.txt");
  EXPECT_EQ(Cells(term, 1, 7, 5), "c.txt");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Differences, WhatAFoundStaysThroughCtrlRWhileTheFilesAreUnchanged) {
  Differences sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}, .env = {{"TZ", "UTC"}}});
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  term.Char('A');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 40, 9, 2) == "<>"; })) << term.Screen();
  term.Char('r', VTERM_MOD_CTRL);
  term.Char('V');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 33, 4, 16) == "3 of 6 differ   "; }))
      << term.Screen();
  EXPECT_EQ(Cells(term, 1, 6, 5), "b.txt");
  EXPECT_EQ(Cells(term, 40, 6, 2), "<>");
  term.Char('V');
  term.Key(VTERM_KEY_HOME);
  ASSERT_TRUE(term.WaitShown([&] {
    return Cells(term, 31, 4, 17) == "Press F1 For Help" && Cells(term, 1, 8, 5) == "a.txt";
  })) << term.Screen();
  EXPECT_EQ(Cells(term, 40, 8, 2), "==");
  EXPECT_EQ(Cells(term, 40, 9, 2), "<>");

  // b.txt changed on disk to the bytes of its partner, of the same size and
  // second: its result goes.
  fs::last_write_time(sides.tree.File("left/b.txt", "hello"),
                      fs::last_write_time(sides.right + "/b.txt") + std::chrono::nanoseconds(1));
  term.Char('r', VTERM_MOD_CTRL);
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 40, 9, 2) == "##"; })) << term.Screen();
  EXPECT_EQ(Cells(term, 40, 8, 2), "==");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
