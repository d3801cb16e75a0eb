/*
 * Checks how key presses and mouse events become the keys of the main loop, and how the pointer
 * lights labels and moves the bar. The tests go from the parts to the whole: the key table, the
 * mouse set-up, the label or row under a cell, then hover and bar, and last WaitForInput, which
 * joins them and returns one key per call. The bar belongs to the caller and is changed through
 * references, while the lit label is kept in the state's view. Screen columns and rows count from
 * 1.
 */
#include "app/input.h"
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/view.h"
#include "tests/fakes/test_keys.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/scripted_mouse.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

constexpr std::uint8_t kBar = kColourScheme.barAttr;
constexpr std::uint8_t kNormal = kColourScheme.normalAttr;

// A program with a mouse on the frame and a first page of entries.
struct MouseFixture {
  TestProgram program;
  ProgramState& state = program.state;
  FakeMouse& mouse = program.mouse;

  MouseFixture() {
    mouse.present = true;
    // Comes after present is set, because the set-up asks the driver once and keeps the answer in
    // the state.
    SetUpMouse(state, program.platform);
    // The sides are of unequal length on purpose: the right one ends at slot 5, so the list rows
    // below it are blank there.
    ShowFirstPage(program, Numbered("F", 20), Numbered("F", 5));
  }
};

// The same with a scripted mouse in the platform.
struct ScriptFixture {
  TestProgram program;
  // Members are built in the order they are declared. The mouse takes the program's keyboard and
  // the platform takes this mouse, so neither may move above what it refers to.
  ScriptedMouse mouse{program.keyboard};
  Platform platform{program.display, program.keyboard, mouse,          program.clock,
                    program.files,   program.printer,  program.editor, program.trash};
  ProgramState& state = program.state;

  ScriptFixture() {
    // Uses the platform above, not program.platform, which would ask the program's own mouse.
    SetUpMouse(state, platform);
    ShowFirstPage(program, Numbered("F", 20), Numbered("F", 5));
  }
};

// An extended key without a row of its own is no key of the main loop, not the
// letter of its second code (F10 is 68, "D"; Ctrl+Left 115, "s"); nor is a
// typed character beyond ASCII, whatever code the PC gives it ("ü" is 129,
// F1's code; "Ä" 142, Right's).
TEST(MainKeymap, NamesNoExtendedKeyWithoutARowAndNoCharacterBeyondAscii) {
  struct Case {
    const char* what;
    InputEvent event;
    bool bound;
  };
  // Ctrl with a letter is looked up without regard to case, so Ctrl+r finds the row of Ctrl+R.
  // Ctrl+S must find none, although a plain "s" has one.
  const Case cases[] = {
      {"D", InputEvent::Character('D'), true},
      {"s", InputEvent::Character('s'), true},
      {"F1", InputEvent::Key(KeyName::kF1), true},
      {"Home", InputEvent::Key(KeyName::kHome), true},
      {"Ctrl+R", InputEvent::Ctrl('R'), true},
      {"Ctrl+r", InputEvent::Ctrl('r'), true},
      {"F10", InputEvent::Key(KeyName::kF10), true},
      {"Ctrl+C", InputEvent::Ctrl('C'), true},
      {"F9", InputEvent::Key(KeyName::kF9), false},
      {"Ctrl+Left", InputEvent::Key(KeyName::kCtrlLeft), false},
      {"Ctrl+Right", InputEvent::Key(KeyName::kCtrlRight), false},
      {"DEL character", InputEvent::Character(127), false},
      {"u umlaut", InputEvent::Character(U'\u00FC'), false},
      {"A umlaut", InputEvent::Character(U'\u00C4'), false},
      {"y diaeresis", InputEvent::Character(U'\u00FF'), false},
      {"CJK", InputEvent::Character(U'\u4E2D'), false},
      {"Ctrl+S", InputEvent::Ctrl('S'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindKey(MainKeymap(), c.event) != nullptr, c.bound);
  }
}

TEST(SetUpMouse, SetsMousePresentOnlyForADriverWithButtons) {
  struct Case {
    const char* what;
    bool driver;
    int buttons;
    bool noMouse;
    bool want;
  };
  const Case cases[] = {
      {"no driver", false, 2, false, false},
      {"a driver without buttons", true, 0, false, false},
      {"a driver with two buttons", true, 2, false, true},
      {"the no-mouse option", true, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    program.mouse.present = c.driver;
    program.mouse.buttons = c.buttons;
    program.state.settings.noMouse = c.noMouse;
    // Starts from the opposite of the wanted value, so a set-up that writes nothing fails in each
    // case.
    program.state.mousePresent = !c.want;
    SetUpMouse(program.state, program.platform);
    EXPECT_EQ(program.state.mousePresent, c.want);
  }
}

TEST(LabelAt, FindsEachLabelByItsTextCells) {
  const Layout layout = LayoutFor(80, 25);
  struct Case {
    int column;
    int row;
    int label;  // 0 for none
  };
  // Tries the first and last cell of a label and the cells beside it. The upper SCROLL covers
  // columns 2 to 7, so 1 and 8 give none; PAGE ends at 79, so 80 gives none.
  const Case cases[] = {
      {2, 4, 1},   {7, 4, 1},   {1, 4, 0},   {8, 4, 0},   {2, 20, 2},  {7, 20, 2},
      {76, 4, 3},  {79, 4, 3},  {80, 4, 0},  {76, 20, 4}, {79, 20, 4}, {21, 20, 5},
      {25, 20, 5}, {20, 20, 0}, {38, 20, 6}, {43, 20, 6}, {57, 20, 7}, {62, 20, 7},
      {63, 20, 0}, {2, 19, 0},  {2, 21, 0},  {40, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " row " + std::to_string(c.row));
    const LabelPlace* label = layout.LabelAt(c.column, c.row);
    EXPECT_EQ(label == nullptr ? 0 : label->number, c.label);
  }
}

TEST(UpdateHover, LightsTheLabelUnderThePointerAndUnlightsItAfter) {
  MouseFixture f;
  f.mouse.MoveToCell(4, 20);  // lower SCROLL
  UpdateHover(f.state, f.program.platform);
  EXPECT_EQ(f.state.view.hoverState, 2);
  // The six cells of SCROLL are columns 2 to 7. The two checks after this one see that the light
  // does not spill over onto its neighbours.
  EXPECT_TRUE(f.program.AttrRun(2, 20, 6, kBar));
  EXPECT_EQ(f.program.AttrAt(1, 20), kNormal);
  EXPECT_EQ(f.program.AttrAt(8, 20), kNormal);
  EXPECT_TRUE(f.mouse.shown);
  UpdateHover(f.state, f.program.platform);  // staying on it changes nothing
  EXPECT_EQ(f.state.view.hoverState, 2);

  f.mouse.MoveToCell(12, 20);
  UpdateHover(f.state, f.program.platform);
  EXPECT_EQ(f.state.view.hoverState, 0);
  EXPECT_TRUE(f.program.AttrRun(2, 20, 6, kNormal));
  EXPECT_TRUE(f.mouse.shown);
}

TEST(UpdateHover, MovingAlongRow20LightsOneLabelAtATime) {
  MouseFixture f;
  // First column and width of each label on row 20, written out here so that the test does not
  // depend on the layout for what should be lit.
  const std::pair<int, int> labels[] = {{2, 6}, {21, 5}, {38, 6}, {57, 6}, {76, 4}};
  for (int column = 1; column <= 80; ++column) {
    SCOPED_TRACE(column);
    f.mouse.MoveToCell(column, 20);
    UpdateHover(f.state, f.program.platform);
    int lit = 0;
    for (const auto& [first, width] : labels) {
      // The end is exclusive: {21, 5} covers columns 21 to 25, and 26 is already outside. The
      // ranges do not overlap, so at most one label is under the pointer.
      const bool under = column >= first && column < first + width;
      EXPECT_TRUE(f.program.AttrRun(first, 20, width, under ? kBar : kNormal));
      if (under) lit = f.state.layout.LabelAt(first, 20)->number;
    }
    // lit is still 0 between labels, which is also the value of hoverState when nothing is lit.
    EXPECT_EQ(f.state.view.hoverState, lit);
  }
}

// The pointer can jump without passing a cell between the labels, so one call has to put out the
// old label and light the new one.
TEST(UpdateHover, StraightFromOneLabelOntoAnotherUnlightsTheFirst) {
  MouseFixture f;
  f.mouse.MoveToCell(3, 4);  // upper SCROLL
  UpdateHover(f.state, f.program.platform);
  f.mouse.MoveToCell(3, 20);  // lower SCROLL, in one step
  UpdateHover(f.state, f.program.platform);
  EXPECT_EQ(f.state.view.hoverState, 2);
  EXPECT_TRUE(f.program.AttrRun(2, 4, 6, kNormal));
  EXPECT_TRUE(f.program.AttrRun(2, 20, 6, kBar));
}

TEST(RowOfPointer, GivesTheListRowOrTheRowGiven) {
  TestProgram program;
  // The list covers rows 6 to 18. For 5, 19 and 1 the fallback 9 comes back, a value that none of
  // the pointer rows has, so the two outcomes cannot be confused.
  const std::pair<int, int> cases[] = {{6, 6}, {7, 7}, {18, 18}, {5, 9}, {19, 9}, {1, 9}};
  for (const auto& [pointerRow, row] : cases) {
    SCOPED_TRACE(pointerRow);
    program.mouse.pointer.row = pointerRow;
    EXPECT_EQ(RowOfPointer(program.state.layout, program.platform, 9), row);
  }
}

TEST(FollowPointer, MovesTheBarToTheRowAndColumnUnderThePointer) {
  MouseFixture f;
  // The fields are on, row, column and slot. Row 6 is the first list row and shows slot 1, so row
  // 8 shows slot 3.
  ScreenBar bar{true, 6, kLeftColumn, 1};
  // The bar has to be on the screen where the variables say it is before it is moved, or the check
  // of the view would compare two different places. PaintBar takes the column before the row.
  PaintBar(f.state, bar.column, bar.row);

  f.mouse.MoveToCell(50, 12);  // right column, row 12: blank there (F001-F005 only)
  FollowPointer(f.state, f.program.platform, bar.row, bar.column, bar.slot);
  EXPECT_EQ(bar.row, 12);
  EXPECT_EQ(bar.column, kRightColumn);
  // Row 12 would be slot 7, but the right side has five entries. The bar still stands on row 12;
  // the slot alone falls back.
  EXPECT_EQ(bar.slot, 5);  // the nearest entry above, F005
  ExpectViewConsistent(f.program, &bar);

  // Column 39 is the last of the left side; the divider takes 40 and 41.
  f.mouse.MoveToCell(39, 8);
  FollowPointer(f.state, f.program.platform, bar.row, bar.column, bar.slot);
  EXPECT_EQ(bar.row, 8);
  EXPECT_EQ(bar.column, kLeftColumn);
  EXPECT_EQ(bar.slot, 3);
  ExpectViewConsistent(f.program, &bar);

  // Over the divider, above or below the list rows, the bar stays.
  for (const auto& [column, row] : {std::pair{40, 12}, std::pair{41, 12}, std::pair{10, 5},
                                    std::pair{10, 19}, std::pair{60, 2}}) {
    SCOPED_TRACE("column " + std::to_string(column) + " row " + std::to_string(row));
    f.mouse.MoveToCell(column, row);
    FollowPointer(f.state, f.program.platform, bar.row, bar.column, bar.slot);
    EXPECT_EQ(bar.row, 8);
    EXPECT_EQ(bar.column, kLeftColumn);
    ExpectViewConsistent(f.program, &bar);
  }
}

// One click and what it should lead to. The pauses are those the test clock recorded, in
// milliseconds as asked for, in order; an empty list means that none was made.
struct ClickCase {
  const char* what;
  int column;
  int row;
  bool barOn;
  TestKey key;
  std::vector<int> pauses;
};

TEST(WaitForInput, AClickGivesTheKeyOfItsLabelAfterItsPause) {
  // SAFETY and SELECT pause for 250, the other labels and the list rows for 100. SCROLL pauses
  // only while the bar is on. A click on the divider, the title or a frame cell gives kNothing and
  // does not pause.
  const std::vector<ClickCase> cases = {
      {"lower PAGE", 77, 20, false, key::kPgDn, {100}},
      {"upper PAGE", 76, 4, true, key::kPgUp, {100}},
      {"PRINT", 23, 20, false, 'P', {100}},
      {"SAFETY", 40, 20, true, 'S', {250}},
      {"SELECT", 60, 20, false, key::kIns, {250}},
      {"upper SCROLL, bar off", 5, 4, false, key::kUp, {}},
      {"lower SCROLL, bar on", 5, 20, true, key::kDown, {100}},
      {"a list row, bar off", 10, 12, false, key::kEnter, {100}},
      {"a right list row", 70, 18, false, key::kEnter, {100}},
      {"the divider", 40, 12, false, key::kNothing, {}},
      {"the title", 38, 1, false, key::kNothing, {}},
      {"a label's frame", 8, 20, false, key::kNothing, {}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptFixture f;
    ScreenBar selection{c.barOn, 6, kLeftColumn, 1};
    // A bar that is off has nothing on the screen, so it is painted only when the case has it on.
    if (c.barOn) PaintBar(f.state, kLeftColumn, 6);
    f.mouse.ClickAt(c.column, c.row);
    EXPECT_EQ(WaitForInput(f.state, f.platform, selection), c.key);
    EXPECT_EQ(f.program.clock.pauses, c.pauses);
    EXPECT_FALSE(f.mouse.shown);
    // Nothing of the click may be left over, or the next wait would act on it a second time.
    EXPECT_TRUE(f.program.keyboard.Empty());
  }
}

TEST(WaitForInput, AClickBeforeTheWaitDoesNotCount) {
  ScriptFixture f;
  f.program.keyboard.Early();
  f.mouse.ClickAt(77, 20);  // PAGE, before the wait began
  f.program.keyboard.Type("x");
  ScreenBar selection;
  // The key still counts although the click before it was dropped. The empty pauses below show
  // that PAGE was not acted on and then overtaken.
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), 'x');
  EXPECT_TRUE(f.program.clock.pauses.empty());
}

TEST(WaitForInput, AKeyIsReadWhenNoClickCame) {
  MouseFixture f;
  f.program.keyboard.Extended(scan::kPgDn);
  ScreenBar selection;
  EXPECT_EQ(WaitForInput(f.state, f.program.platform, selection), key::kPgDn);
  EXPECT_FALSE(f.mouse.shown);
}

TEST(WaitForInput, HoldingTheButtonOnScrollRepeats) {
  for (const bool barOn : {false, true}) {
    SCOPED_TRACE(barOn ? "bar on" : "bar off");
    ScriptFixture f;
    // One press with no release: all three waits below live on this single event.
    f.program.keyboard.Press(4, 20);
    ScreenBar selection{barOn, 6, kLeftColumn, 1};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(WaitForInput(f.state, f.platform, selection), key::kDown);
    }
    // With the bar on, each repeat pauses for 100, which sets the pace of the held button; with
    // the bar off there is no pause at all.
    const std::vector<int> pauses = barOn ? std::vector<int>{100, 100, 100} : std::vector<int>{};
    EXPECT_EQ(f.program.clock.pauses, pauses);
  }
}

// The release that ends a held SCROLL comes while a repeat is under way; the
// wait after it reads it first and repeats no more.
TEST(WaitForInput, AReleaseEndsTheRepeatOfAHeldScroll) {
  ScriptFixture f;
  f.program.keyboard.Press(4, 4);
  ScreenBar selection;
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), key::kUp);
  // The second key comes from the button still being down, as no new event was queued.
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), key::kUp);
  f.program.keyboard.Early();
  f.program.keyboard.Release(4, 4);
  f.program.keyboard.Early(false);
  f.program.keyboard.Type("k");
  // Were the release not read first, this wait would return a third kUp and "k" would stay in the
  // queue.
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), 'k');
  EXPECT_TRUE(f.program.keyboard.Empty());
}

// PAGE gives nothing for a press alone, so the first wait passes over it and returns the key typed
// after it. Repeating is kept to SCROLL.
TEST(WaitForInput, HoldingTheButtonElsewhereDoesNotRepeat) {
  ScriptFixture f;
  f.program.keyboard.Press(77, 20);  // PAGE
  f.program.keyboard.Type("k");
  ScreenBar selection;
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), 'k');
}

TEST(WaitForInput, TheBarFollowsThePointerWhileItWaits) {
  ScriptFixture f;
  ScreenBar selection{true, 6, kLeftColumn, 1};
  PaintBar(f.state, kLeftColumn, 6);
  f.mouse.MoveTo(10, 7);
  f.mouse.MoveTo(10, 8);
  f.mouse.MoveTo(45, 8);
  f.mouse.ClickAt(45, 8);
  // The bar reached the right side with the moves, before the click, so Enter finds the selection
  // already on the entry that was clicked.
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), key::kEnter);
  EXPECT_EQ(selection.row, 8);
  EXPECT_EQ(selection.column, kRightColumn);
  EXPECT_EQ(selection.slot, 3);
  ExpectViewConsistent(f.program, &selection);
}

TEST(WaitForInput, APointerAtRestDoesNotPullBackABarTheKeysMoved) {
  ScriptFixture f;
  ScreenBar selection{true, 6, kLeftColumn, 1};
  PaintBar(f.state, kLeftColumn, 6);
  f.mouse.MoveTo(10, 8);
  // The move is followed by nothing else, and the wait ends with Esc once the script has run out.
  // By then the bar has followed the pointer to row 8.
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), key::kEsc);
  ASSERT_EQ(selection.row, 8);
  HandleKey(f.state, f.platform, selection, key::kDown);
  ASSERT_EQ(selection.row, 9);
  f.program.keyboard.Type("k");
  // The pointer still rests on row 8 while the bar is on 9. The wait must go by movement and not
  // by position, or each key that moves the bar would be undone.
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), 'k');
  EXPECT_EQ(selection.row, 9) << "the pointer did not move";
  EXPECT_TRUE(f.program.AttrRun(kLeftColumn, 9, kColumnWidth, kBar));
  ExpectViewConsistent(f.program, &selection);
}

// Without a bar the click still gives Enter, but the selection keeps row 6 and the left column, so
// the place of the click has to be taken from the pointer and not from the selection.
TEST(WaitForInput, WithTheBarOffThePointerMovesNothing) {
  ScriptFixture f;
  ScreenBar selection{false, 6, kLeftColumn, 0};
  f.mouse.MoveTo(10, 9);
  f.mouse.MoveTo(50, 12);
  f.mouse.ClickAt(50, 12);
  EXPECT_EQ(WaitForInput(f.state, f.platform, selection), key::kEnter);
  EXPECT_EQ(selection.row, 6);
  EXPECT_EQ(selection.column, kLeftColumn);
  ExpectViewConsistent(f.program);
}

}  // namespace
}  // namespace sidewise::testing
