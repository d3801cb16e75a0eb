// The comparison screen through a real terminal: the frame with and without a
// mouse, a differing pair in its two colours, the bar moved by keys and by the
// pointer, paging by a click, the labels lit under the pointer and the counts.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

fs::file_time_type TimeOf(int year) {
  using namespace std::chrono;
  const sys_seconds noon = sys_days{year_month_day{std::chrono::year{year}, January, 1d}} + hours{12};
  return file_clock::from_sys(noon);
}

// Left F01-F30, right F01-F05, all of one time but F01, which is newer on the
// left, and both directories of that time too. With "." and ".." the merged list has 32 rows: F01 stands on row 8.
struct Sides {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");

  Sides() {
    for (int i = 1; i <= 30; ++i) {
      const std::string name = (i < 10 ? "F0" : "F") + std::to_string(i);
      fs::last_write_time(tree.File("left/" + name, std::string(static_cast<std::size_t>(i), 'x')),
                          TimeOf(i == 1 ? 2001 : 2010));
      if (i <= 5) {
        fs::last_write_time(tree.File("right/" + name, "y"), TimeOf(i == 1 ? 2000 : 2010));
      }
    }
    // The two "." entries alike, even when the files went in across a second.
    fs::last_write_time(left, TimeOf(2010));
    fs::last_write_time(right, TimeOf(2010));
  }
};

void WaitForComparison(PtyTerm& term) {
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  term.Settle();
}

TEST(ComparisonScreen, FrameWithoutAMouseHasNoLabels) {
  Sides sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  WaitForComparison(term);
  EXPECT_EQ(term.Text(1), std::string(35, ' ') + "SIDEWISE" + std::string(37, ' '));
  // Long temporary paths show their last characters after "...".
  EXPECT_NE(term.Text(2).find("/left/*"), std::string::npos) << term.Text(2);
  EXPECT_NE(term.Text(2).find("/right/*"), std::string::npos) << term.Text(2);
  EXPECT_EQ(term.Text(3), std::string(80, ' '));
  EXPECT_EQ(term.Text(4), std::string(30, ' ') + "Press F1 For Help" + std::string(33, ' '));
  std::string line5;
  std::string line19;
  for (int c = 1; c <= 80; ++c) {
    const char* ch = c == 40 ? "╕" : c == 41 ? "╒" : "═";
    line5 += ch;
    line19 += c == 40 ? "╛" : c == 41 ? "╘" : "═";
  }
  EXPECT_EQ(term.Text(5), line5);
  EXPECT_EQ(term.Text(19), line19);
  EXPECT_EQ(term.Text(20), std::string(80, ' '));
  EXPECT_EQ(term.Text(21), std::string(80, ' '));
  EXPECT_EQ(term.CellChar(40, 12), U'│');
  EXPECT_EQ(term.CellChar(41, 12), U'│');
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(ComparisonScreen, FrameWithAMouseHasTheSevenLabels) {
  Sides sides;
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForComparison(term);
  EXPECT_EQ(term.Text(3).substr(0, 24), "╔══════╗");
  EXPECT_EQ(term.Text(4).substr(0, 12), "║SCROLL║");
  EXPECT_EQ(term.CellChar(1, 5), U'╚');
  EXPECT_EQ(term.CellChar(8, 5), U'╩');
  EXPECT_EQ(term.CellChar(75, 5), U'╩');
  EXPECT_EQ(term.CellChar(80, 5), U'╝');
  EXPECT_EQ(term.CellChar(1, 19), U'╔');
  EXPECT_EQ(term.CellChar(80, 19), U'╗');
  EXPECT_EQ(Cells(term, 76, 4, 4), "PAGE");
  EXPECT_EQ(Cells(term, 2, 20, 6), "SCROLL");
  EXPECT_EQ(Cells(term, 21, 20, 5), "PRINT");
  EXPECT_EQ(Cells(term, 38, 20, 6), "SAFETY");
  EXPECT_EQ(Cells(term, 57, 20, 6), "SELECT");
  EXPECT_EQ(Cells(term, 76, 20, 4), "PAGE");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(ComparisonScreen, ShowsRowsPairsAndCounts) {
  Sides sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}, .env = {{"TZ", "UTC"}}});
  WaitForComparison(term);
  const std::string gap(10, ' ');
  const std::string size = std::string(7, ' ') + "1";
  EXPECT_EQ(Cells(term, 1, 8, 39), "F01" + gap + "01/01/01 12:00:00 " + size);
  EXPECT_EQ(Cells(term, 42, 8, 39), "F01" + gap + "01/01/00 12:00:00 " + size);
  EXPECT_TRUE(AttrRun(term, 1, 8, 39, kNewer));
  EXPECT_TRUE(AttrRun(term, 42, 8, 39, kOlder));
  // F02: one date, 2 and 1 bytes: both halves in a colour of their own.
  EXPECT_TRUE(AttrRun(term, 1, 9, 39, kUnlike));
  EXPECT_TRUE(AttrRun(term, 42, 9, 39, kUnlike));
  EXPECT_EQ(Cells(term, 1, 18, 3), "F11");
  EXPECT_EQ(Cells(term, 42, 18, 39), std::string(39, ' '));
  // Files found counts "." and "..".
  EXPECT_EQ(Cells(term, 7, 23, 24), "          32 FILES FOUND");
  EXPECT_EQ(Cells(term, 47, 23, 24), "           7 FILES FOUND");
  EXPECT_NE(term.CellChar(18, 24), U' ');  // bytes used, right-aligned
  EXPECT_EQ(Cells(term, 20, 24, 10), "BYTES USED");
  EXPECT_EQ(Cells(term, 20, 25, 10), "BYTES FREE");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// Without colours the two halves of a differing pair still differ: both in
// reverse video, the newer half bold as well; a pair of one date and two
// sizes is bold and underlined.
TEST(ComparisonScreen, MonochromeShowsTheNewerHalfBold) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> env;
  };
  const Case cases[] = {
      {"NO_COLOR", {{"NO_COLOR", "1"}}},
      {"a terminal without colours", {{"TERM", "vt100"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sides sides;
    PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}, .env = c.env});
    WaitForComparison(term);
    for (int column = 1; column <= 39; ++column) {
      ASSERT_EQ(term.CellLook(column, 8), "bold reverse") << column;       // F01, newer
      ASSERT_EQ(term.CellLook(column + 41, 8), "reverse") << column + 41;  // F01, older
      // F02: one date, two sizes.
      ASSERT_EQ(term.CellLook(column, 9), "bold underline") << column;
      ASSERT_EQ(term.CellLook(column + 41, 9), "bold underline") << column + 41;
    }
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
}

TEST(ComparisonScreen, KeysMoveTheBarAndScrollWithOneRow) {
  Sides sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  WaitForComparison(term);
  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 1, 6, 39, kBar); })) << term.Screen();
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_RIGHT);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 42, 8, 39, kBar); })) << term.Screen();
  EXPECT_TRUE(AttrRun(term, 1, 8, 39, kNewer));  // the pair's colour came back
  EXPECT_FALSE(AttrRun(term, 1, 6, 39, kBar));
  for (int i = 0; i < 10; ++i) term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 42, 18, 39, kBar); })) << term.Screen();
  term.Key(VTERM_KEY_DOWN);  // on row 18: the view scrolls one row
  ASSERT_TRUE(term.WaitFor([&] {
    return Cells(term, 1, 18, 3) == "F12" && AttrRun(term, 42, 18, 39, kBar);
  })) << term.Screen();
  term.Settle();
  EXPECT_TRUE(AttrRun(term, 42, 17, 39, 0x10));  // the blank cell the bar left
  EXPECT_EQ(Cells(term, 1, 7, 3), "F01");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(ComparisonScreen, TheBarFollowsThePointerAndAClickOnPagePages) {
  Sides sides;
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForComparison(term);
  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 1, 6, 39, kBar); })) << term.Screen();
  term.MouseMove(60, 10);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 42, 10, 39, kBar); })) << term.Screen();
  EXPECT_TRUE(AttrRun(term, 1, 6, 39, kNormal));
  term.MouseMove(40, 12);  // the divider: the bar stays
  term.MouseMove(77, 20);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 76, 20, 4, kBar); })) << term.Screen();
  term.MouseButton(1, true);
  term.MouseButton(1, false);
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 1, 18, 3) == "F24"; })) << term.Screen();
  term.Settle();
  EXPECT_EQ(Cells(term, 1, 6, 3), "F12");
  EXPECT_TRUE(AttrRun(term, 42, 10, 39, kBar));  // the bar keeps its place
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// A held button on SCROLL goes on scrolling while the pointer rests and
// nothing else comes from the terminal, and stops when it is let go.
TEST(ComparisonScreen, AHeldScrollLabelRepeatsUntilTheButtonIsLetGo) {
  Sides sides;
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForComparison(term);
  term.MouseMove(4, 20);  // the lower SCROLL, the bar off
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 2, 20, 6, kBar); })) << term.Screen();
  term.MouseButton(1, true);
  // Row 6 shows ".", then "..", then the files: three rows on at least.
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 1, 6, 3) >= "F02"; })) << term.Screen();
  term.MouseButton(1, false);
  term.Settle();
  const std::string stopped = Cells(term, 1, 6, 3);
  term.Settle(std::chrono::milliseconds{400});
  EXPECT_EQ(Cells(term, 1, 6, 3), stopped) << "the repeat ended with the release";
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(ComparisonScreen, LabelsLightOneAtATimeAlongRow20) {
  Sides sides;
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForComparison(term);
  term.MouseMove(4, 20);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 2, 20, 6, kBar); })) << term.Screen();
  for (int column = 5; column <= 40; ++column) term.MouseMove(column, 20);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 38, 20, 6, kBar); })) << term.Screen();
  EXPECT_TRUE(AttrRun(term, 2, 20, 6, kNormal));
  EXPECT_TRUE(AttrRun(term, 21, 20, 5, kNormal));
  term.MouseMove(50, 20);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 38, 20, 6, kNormal); })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
