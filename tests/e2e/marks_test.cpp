// Marks through a real terminal: Space and "+" set them, "-" clears them,
// their colours (and looks without colours) and the counts on the detail line.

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

// Rows: "." 6, ".." 7, a.txt 8 (the same on both sides), b.txt 9 (left
// newer), c.txt 10 (left only), d.txt 11 (right only).
struct MarkSides {
  // Declared first because the initialisers of left and right below call it, and members are set
  // up in the order of their declaration.
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");

  // Sets each time by hand, so that newer and older never hang on how fast the files were written.
  // Each file holds the five bytes of "hello", which is where the byte counts in the detail line
  // come from.
  MarkSides() {
    using namespace std::chrono;
    const sys_seconds noon = sys_days{year{2020} / 1 / 1} + hours{12};
    const fs::file_time_type time = file_clock::from_sys(noon);
    for (const char* name :
         {"left/a.txt", "right/a.txt", "right/b.txt", "left/c.txt", "right/d.txt"}) {
      fs::last_write_time(tree.File(name, "hello"), time);
    }
    fs::last_write_time(tree.File("left/b.txt", "hello"), time + hours{24});
    // The directories come last: creating a file in a directory changes that directory's own time,
    // so a time set earlier would be lost.
    fs::last_write_time(left, time);
    fs::last_write_time(right, time);
  }
};

std::string Detail(const PtyTerm& term) {
  return term.Text(22);
}

void WaitForList(PtyTerm& term) {
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  term.Settle();
}

TEST(Marks, SpaceAndPlusMarkInTheirColourAndMinusClears) {
  MarkSides sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}, .env = {{"TZ", "UTC"}}});
  WaitForList(term);
  // F5 shows the bar on row 6, and two steps down bring it to a.txt on row 8.
  term.FunctionKey(5);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  term.Char(' ');
  // Space marks a.txt and also moves the bar on to row 9, which uncovers the colour of the mark on
  // row 8.
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 9, 39, kBar); })) << term.Screen();
  EXPECT_TRUE(AttrRun(term, 1, 8, 39, kMarked));
  EXPECT_TRUE(AttrRun(term, 42, 8, 39, kNormal)) << "the partner keeps its colour";
  EXPECT_EQ(Cells(term, 1, 8, 5), "a.txt");
  EXPECT_TRUE(Detail(term).ends_with("  marked: left 1 (5 B), right 0")) << Detail(term);
  term.Key(VTERM_KEY_UP);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 8, 39, kMarkedBar); })) << term.Screen();

  term.Char('+');  // b.txt is newer, c.txt has no partner
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 10, 39, kMarked); })) << term.Screen();
  EXPECT_TRUE(AttrRun(term, 1, 9, 39, kMarked));
  EXPECT_TRUE(AttrRun(term, 42, 9, 39, kOlder));
  // a.txt is the same on both sides, so "+" would not choose it; its earlier mark stays. With
  // b.txt and c.txt that makes 3 marks of 5 bytes, the 15 B below.
  EXPECT_TRUE(AttrRun(term, 1, 8, 39, kMarkedBar));
  EXPECT_TRUE(AttrRun(term, 1, 6, 39, kNormal) && AttrRun(term, 1, 7, 39, kNormal));
  EXPECT_TRUE(AttrRun(term, 42, 11, 39, kNormal)) << "the other side is not marked";
  EXPECT_TRUE(Detail(term).ends_with("  marked: left 3 (15 B), right 0")) << Detail(term);

  term.Char('-');
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 8, 39, kBar); })) << term.Screen();
  // With its mark gone, b.txt shows the colour of a newer file again.
  EXPECT_TRUE(AttrRun(term, 1, 9, 39, kNewer));
  EXPECT_TRUE(AttrRun(term, 1, 10, 39, kNormal));
  EXPECT_EQ(Detail(term).find("marked"), std::string::npos) << Detail(term);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Marks, WithoutColoursAMarkedEntryIsBoldAndTheBarOnItBlinks) {
  MarkSides sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}, .env = {{"NO_COLOR", "1"}}});
  WaitForList(term);
  term.FunctionKey(5);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  term.Char(' ');
  // Without colours the bar is a plain underline, here on row 9 after Space has moved it.
  ASSERT_TRUE(term.WaitShown([&] { return term.CellLook(1, 9) == "underline"; })) << term.Screen();
  EXPECT_EQ(term.CellLook(1, 8), "bold");
  EXPECT_EQ(term.CellLook(39, 8), "bold");
  term.Key(VTERM_KEY_UP);
  // On a failure the look is printed and not the screen, whose text carries no attributes.
  ASSERT_TRUE(term.WaitShown([&] { return term.CellLook(1, 8) == "bold underline blink"; }))
      << term.CellLook(1, 8);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
