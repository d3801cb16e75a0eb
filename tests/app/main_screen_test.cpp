#include "app/main_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {
namespace {

// Every cell, the cursor and the current attribute, to compare two renders.
struct Drawn {
  std::vector<Cell> cells;
  int column;
  int row;
  std::uint8_t attr;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

Drawn Take(const TestProgram& program) {
  Drawn drawn{{},
              program.state.screen.CursorColumn(),
              program.state.screen.CursorRow(),
              program.state.screen.CurrentAttr()};
  const ScreenSize size = program.display.GridSize();
  for (int row = 1; row <= size.rows; ++row) {
    for (int column = 1; column <= size.columns; ++column) {
      drawn.cells.push_back(program.display.Get(column, row));
    }
  }
  return drawn;
}

// Cells a dialog or a key left behind (on the title, in both halves of a list
// row, on the divider and in the last column), a cursor elsewhere, another attribute.
void LeaveTraces(TestProgram& program) {
  const int last = program.display.GridSize().columns;
  for (const int column : {3, 5, program.state.layout.dividerColumn, last - 1, last}) {
    program.display.Put(column, 1, Cell{U'X', 0x4F});
    program.display.Put(column, kFirstListRow + 1, Cell{U'Y', 0x1E});
  }
  program.state.screen.MoveCursor(7, 9);
  program.state.screen.SetCurrentAttr(0x70);
}

// Each step changes what the screen is rendered from (or nothing); the render
// over the traces of before must be what a render that draws its frame anew gives.
TEST(RenderMainScreen, TheKeptFrameRendersWhatAFrameDrawnAnewDoes) {
  struct Step {
    const char* what;
    void (*change)(TestProgram&);
  };
  const Step steps[] = {
      {"the first render", [](TestProgram&) {}},
      {"nothing changed", [](TestProgram&) {}},
      {"the window moved", [](TestProgram& p) { p.state.view.first = 3; }},
      {"the bar on", [](TestProgram& p) { p.state.view.barOn = true; }},
      {"another left path", [](TestProgram& p) { p.state.left.path = "/other/left/*"; }},
      {"another right path", [](TestProgram& p) { p.state.right.path = "/x/*"; }},
      {"a mouse and a lit label",
       [](TestProgram& p) {
         p.state.mousePresent = true;
         p.state.view.hoverState = 2;
       }},
      {"no lit label", [](TestProgram& p) { p.state.view.hoverState = 0; }},
      {"only the differences", [](TestProgram& p) { p.state.comparison.SetOnlyDifferences(true); }},
      {"all rows again", [](TestProgram& p) { p.state.comparison.SetOnlyDifferences(false); }},
      {"200 x 60", [](TestProgram& p) { UseScreenSize(p, 200, 60); }},
      {"nothing changed at 200 x 60", [](TestProgram&) {}},
      {"81 x 24", [](TestProgram& p) { UseScreenSize(p, 81, 24); }},
      {"nothing changed at 81 x 24", [](TestProgram&) {}},
      {"the bar off, no mouse",
       [](TestProgram& p) {
         p.state.view.barOn = false;
         p.state.mousePresent = false;
       }},
      {"monochrome", [](TestProgram& p) { p.state.colours = kMonochromeScheme; }},
  };
  TestProgram program;
  std::vector<EntrySpec> right = Numbered("F", 8);
  right[2].stamp = Stamp(2001, 1, 1);
  ShowFirstPage(program, Numbered("F", 40), right);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(program);
    LeaveTraces(program);
    RenderMainScreen(program.state);
    const Drawn kept = Take(program);
    program.state.frame = KeptFrame{};  // forgotten: the frame is drawn anew
    LeaveTraces(program);
    RenderMainScreen(program.state);
    EXPECT_TRUE(Take(program) == kept);
  }
}

}  // namespace
}  // namespace sidewise::testing
