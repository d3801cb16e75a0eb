// The smallest screen, 80 x 24: the same keys on the same sides show at 80 x 24
// what they show at 80 x 25, with one list row fewer and every row below the
// list one row higher; the boxes of the bottom edge move up with those rows,
// those of the top edge stay, and the help pages lose the blank row above
// their prompt.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "screen/layout.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/fileops/sides_fixture.h"

namespace sidewise::testing {
namespace {

constexpr int kDroppedRow = 18;  // the last list row of 80 x 25

// The screens at every key read of the main loop on the sides at that size.
std::vector<MemoryDisplay> ScreensAt(const Sides& sides, int rows,
                                     const std::function<void(ScriptedEvents&)>& script) {
  TestProgram program;
  RecordingKeyboard keys(program.display);
  Platform platform = program.PlatformWith(keys);
  program.display.SetSize({80, rows});
  program.display.ResizeGrid({80, rows});
  program.state.layout = LayoutFor(80, rows);
  sides.Load(program);
  script(keys);
  MainLoop(program.state, platform);
  EXPECT_TRUE(keys.Empty());
  return keys.screens;
}

// A cell with a digit of the last row, the free bytes that other programs
// change between the two runs, as "#".
Cell Masked(const MemoryDisplay& screen, int column, int row) {
  Cell cell = screen.Get(column, row);
  const bool free = row == screen.GridSize().rows;
  if (free && cell.ch >= U'0' && cell.ch <= U'9') cell.ch = U'#';
  return cell;
}

// A box of the top edge that reaches below the list rows of 80 x 24 stays
// where it is: its cells are compared row for row.
struct TopBox {
  int firstColumn = 0;
  int lastColumn = 0;
  int firstRow = 0;
  int lastRow = 0;
  [[nodiscard]] bool Holds(int column, int row) const {
    return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
  }
};

// The row of 80 x 25 that row `row` of 80 x 24 shows (the list's last row dropped).
int ClassicRowOf(int row) { return row < kDroppedRow ? row : row + 1; }

void ExpectSameBelowTheDroppedRow(const MemoryDisplay& classic, const MemoryDisplay& small,
                                  const TopBox& box) {
  ASSERT_EQ(small.GridSize(), (ScreenSize{80, 24}));
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const int from = box.Holds(column, row) ? row : ClassicRowOf(row);
      ASSERT_EQ(Masked(small, column, row), Masked(classic, column, from))
          << "column " << column << " row " << row << "\n"
          << small.RowText(row) << "\n" << classic.RowText(from);
    }
  }
}

// The help page: its lines and border stay; the blank row above its prompt goes.
void ExpectHelpPage(const MemoryDisplay& classic, const MemoryDisplay& small) {
  for (int row = 1; row <= 24; ++row) {
    const int from = row <= 22 ? row : row + 1;
    EXPECT_EQ(small.RowText(row), classic.RowText(from)) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(small.Get(column, row), classic.Get(column, from))
          << "column " << column << " row " << row;
    }
  }
  for (int column = 2; column < 80; ++column) {
    ASSERT_EQ(classic.Get(column, 23).ch, U' ') << "the row taken out holds column " << column;
  }
}

TEST(SmallestScreen, EveryBoxAndPageShowsWholeAt80x24) {
  Sides sides;
  for (int i = 1; i <= 20; ++i) {
    const std::string name = (i < 10 ? "f0" : "f") + std::to_string(i);
    sides.Put(Side::kLeft, name, "left " + name);
    if (i % 3 != 0) sides.Put(Side::kRight, name, "right", i % 2 == 0 ? kOldTime : FileTime{1500000000, 0});
  }
  for (const Side side : {Side::kLeft, Side::kRight}) SetTime(sides.Dir(side), kOldTime);
  const auto script = [](ScriptedEvents& keys) {
    keys.Extended(scan::kF5);
    keys.Extended(scan::kDown);
    keys.Extended(scan::kDown);         // f01, on both sides
    keys.Type("Dn");                    // the warning box and its buttons
    keys.Raw(13);                       // the options menu
    keys.Raw(27);
    keys.Type("Ry");                    // the rename box
    keys.Raw(27);
    keys.Type("C");                     // the copy-over question, the one question
    keys.Type("n");
    keys.Type("P");                     // the print menu
    keys.Raw(27);
    keys.Extended(scan::kF1);           // the three help pages
    keys.Extended(scan::kPgDn);
    keys.Extended(scan::kPgDn);
    keys.Raw(27);
    keys.Extended(scan::kDown);
    keys.Extended(scan::kDown);         // f03, on the left alone
    keys.Extended(scan::kRight);
    keys.Type("Dy");                    // the error dialog: no file there
    keys.Type("k");
    keys.Raw(27);
  };
  const std::vector<MemoryDisplay> classic = ScreensAt(sides, 25, script);
  const std::vector<MemoryDisplay> small = ScreensAt(sides, 24, script);
  ASSERT_EQ(small.size(), classic.size());
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < classic.size(); ++i) {
    SCOPED_TRACE("key read " + std::to_string(i + 1));
    if (classic[i].RowText(3).find("HELP SCREEN") != std::string::npos) {
      seen.push_back("help");
      ExpectHelpPage(classic[i], small[i]);
      continue;
    }
    TopBox box;
    if (classic[i].RowText(6).find("PRINT OPTIONS") != std::string::npos) {
      seen.push_back("print menu");
      // The menu's frame: its corners on row 5.
      int first = 1;
      while (first < 80 && classic[i].Get(first, 5).ch != U'┌') ++first;
      int last = first;
      while (last < 80 && classic[i].Get(last, 5).ch != U'┐') ++last;
      box = {first, last, 5, 19};
    }
    for (const char* text : {"DELETE FILE?", "COPY OVER FILE ?", "NO FILE HERE TO DELETE"}) {
      if (classic[i].RowText(22).find(text) != std::string::npos) seen.push_back(text);
    }
    if (classic[i].RowText(9).find("RENAME FILE") != std::string::npos) seen.push_back("rename");
    if (classic[i].RowText(21).find("MENU OFF") != std::string::npos) seen.push_back("options");
    ExpectSameBelowTheDroppedRow(classic[i], small[i], box);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"DELETE FILE?", "options", "rename", "COPY OVER FILE ?",
                                            "print menu", "help", "help", "help",
                                            "DELETE FILE?", "NO FILE HERE TO DELETE"}));
}

}  // namespace
}  // namespace sidewise::testing
