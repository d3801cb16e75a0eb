#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/input.h"
#include "screen/view.h"
#include "tests/fakes/test_keys.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/recording_keyboard.h"
#include "help/diff_view_help.h"
#include "help/plan_preview_help.h"
#include "tests/fakes/screen_picture.h"
#include "tests/fakes/scripted_mouse.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

constexpr std::uint8_t kBar = kColourScheme.barAttr;
constexpr std::uint8_t kNormal = kColourScheme.normalAttr;
// The colour of a cell with no entry; an entry without a mark has kNormal.
constexpr std::uint8_t kList = kColourScheme.listAttr;
constexpr std::uint8_t kNewer = kColourScheme.newerAttr;
constexpr std::uint8_t kOlder = kColourScheme.olderAttr;

// Left F001-F030; right F001-F005 and F020: the right column has blank cells.
struct LoopFixture {
  TestProgram program;
  ProgramState& state = program.state;
  ScreenBar selection;

  LoopFixture() {
    std::vector<EntrySpec> right = Numbered("F", 5);
    // F020 is the sixth entry on the right but stands on the twentieth row, so slot and row differ
    // from here on.
    right.push_back({"F020", 0, 7});
    ShowFirstPage(program, Numbered("F", 30), right);
  }

  void Keys(std::initializer_list<TestKey> codes) {
    for (const TestKey code : codes) HandleKey(state, program.platform, selection, code);
  }
  void ExpectBar(int row, int column, Slot slot) {
    EXPECT_TRUE(selection.barOn);
    EXPECT_EQ(selection.row, row);
    EXPECT_EQ(selection.column, column);
    EXPECT_EQ(selection.slot, slot);
    EXPECT_TRUE(program.AttrRun(column, row, kColumnWidth, kBar));
    ExpectViewConsistent(program, &selection);
  }
};

TEST(MainLoop, EscAsTheFirstKeyEndsTheLoop) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 3), {});
  const Picture before = Capture(program.display);
  program.keyboard.Add(key::kEsc);
  MainLoop(program.state, program.platform);
  EXPECT_TRUE(program.keyboard.Empty());
  EXPECT_TRUE(Capture(program.display) == before);
}

// An event source whose every Esc was the start of a key that a slow line split.
struct SplitEscEvents : EventSource {
  EventSource& inner;
  explicit SplitEscEvents(EventSource& events) : inner(events) {}
  InputEvent WaitEvent(int timeoutMs) override { return inner.WaitEvent(timeoutMs); }
  int Arrived() override { return inner.Arrived(); }
  bool EscStandsAlone() override { return false; }
};

TEST(MainLoop, CtrlCAndF10EndTheLoopAtOnceAsEscDoes) {
  for (const InputEvent end : {InputEvent::Ctrl('C'), InputEvent::Key(KeyName::kF10)}) {
    SCOPED_TRACE(end);
    TestProgram program;
    ShowFirstPage(program, Numbered("F", 3), {});
    const Picture before = Capture(program.display);
    SplitEscEvents events(program.platform.events);
    Platform& p = program.platform;
    Platform platform{p.display, events, p.mouse, p.clock, p.files, p.printer, p.editor, p.trash};
    // The Esc is the start of a key, not an end; what follows ends the loop.
    program.keyboard.Add(key::kEsc);
    program.keyboard.Add(end);
    MainLoop(program.state, platform);
    EXPECT_TRUE(program.keyboard.Empty());
    EXPECT_TRUE(Capture(program.display) == before);
  }
}

// Each box that Esc closes, and each Safety question that Esc answers NO,
// Ctrl+C closes and answers the same: the screen is as it was, nothing done.
TEST(MainLoop, EscAndCtrlCCloseEveryBoxAndAnswerNoToSafety) {
  struct Opener {
    const char* what;
    TestKey key;
    bool alone;  // on an entry without a partner: a copy or a move asks Safety's question
  };
  const Opener openers[] = {
      {"the options menu", key::kEnter, false}, {"the print menu", 'P', false},
      {"the help pages", key::kF1, false},      {"the Safety question of D", 'D', false},
      {"the Safety question of C", 'C', true},  {"the Safety question of M", 'M', true},
      {"the Safety question of R", 'R', false},
      {"the journal", 'L', false},
  };
  for (const Opener& opener : openers) {
    for (const InputEvent cancel : {key::kEsc, InputEvent::Ctrl('C')}) {
      SCOPED_TRACE(std::string(opener.what) + (cancel == key::kEsc ? " with Esc" : " with Ctrl+C"));
      LoopFixture f;
      f.Keys({key::kF5});  // the bar on, and Safety with it
      if (opener.alone) f.Keys({key::kEnd});
      const Picture before = Capture(f.program.display);
      f.program.keyboard.Add(cancel);
      f.Keys({opener.key});
      EXPECT_TRUE(f.program.keyboard.Empty());
      EXPECT_TRUE(Capture(f.program.display) == before);
    }
  }
}

TEST(MainLoop, F5SetsTheBarWithTheSafetyIndicatorAndF5AgainRemovesBoth) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 3), {});
  program.keyboard.Extended(scan::kF5);
  program.keyboard.Add(key::kEsc);
  MainLoop(program.state, program.platform);
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kBar));
  EXPECT_EQ(program.Text(36, 25, 11), "Safety ON  ");
  EXPECT_TRUE(program.AttrRun(36, 25, 9, kColourScheme.safetyOnAttr));

  program.keyboard.Extended(scan::kIns);
  program.keyboard.Add(key::kEsc);
  ScreenBar selection{true, 6, kLeftColumn, 1};
  HandleKey(program.state, program.platform, selection, key::kIns);
  EXPECT_FALSE(selection.barOn);
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kNormal));
  EXPECT_EQ(program.Text(36, 25, 11), std::string(11, ' '));
  ExpectViewConsistent(program);
}

TEST(MainLoop, LiftingTheBarKeepsATwelveDigitBytesFreeWhole) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 3), {});
  program.state.freeBytes[1] = 123456789012;
  ScreenBar selection;
  HandleKey(program.state, program.platform, selection, key::kF5);
  HandleKey(program.state, program.platform, selection, key::kF5);
  EXPECT_FALSE(selection.barOn);
  EXPECT_EQ(program.Text(36, 25, 23), std::string(11, ' ') + "123456789012");
}

TEST(MainLoop, WithTheBarOffBarKeysDoNothing) {
  LoopFixture f;
  const Picture before = Capture(f.program.display);
  // Up belongs in this list only because the window is at the top already; further down it would
  // scroll.
  f.Keys({key::kLeft, key::kRight, key::kEnter, 'S', 's', 'C', 'D', 'E', 'M', 'R', key::kNothing,
          key::kUp});
  EXPECT_FALSE(f.selection.barOn);
  EXPECT_TRUE(f.state.safety);
  EXPECT_TRUE(Capture(f.program.display) == before);
}

TEST(MainLoop, WithTheBarOffUpAndDownScrollAndPagingPages) {
  LoopFixture f;
  f.Keys({key::kDown, key::kDown});
  EXPECT_EQ(RowsAbove(f.state), 2);
  f.Keys({key::kUp});
  EXPECT_EQ(RowsAbove(f.state), 1);
  f.Keys({key::kPgDn});
  // A page is the 13 rows from 6 to 18, so one row above becomes 1 + 13 = 14.
  EXPECT_EQ(RowsAbove(f.state), 14);
  f.Keys({key::kPgUp});
  EXPECT_EQ(RowsAbove(f.state), 1);
  EXPECT_FALSE(f.selection.barOn);
  ExpectViewConsistent(f.program);
}

TEST(MainLoop, ArrowsMoveTheBarRowByRowAndSideToSide) {
  LoopFixture f;
  f.Keys({key::kF5});
  f.ExpectBar(6, kLeftColumn, 1);
  f.Keys({key::kDown, key::kDown, key::kDown});
  f.ExpectBar(9, kLeftColumn, 4);
  f.Keys({key::kRight});  // F004 stands on the right too
  f.ExpectBar(9, kRightColumn, 4);
  f.Keys({key::kDown, key::kDown});
  f.ExpectBar(11, kRightColumn, 5);  // row 11 is blank: F005 above stays selected
  f.Keys({key::kLeft});
  // The row decides, not the slot kept on the right: row 11 holds F006 on the left, although slot
  // 5 was selected before.
  f.ExpectBar(11, kLeftColumn, 6);
  f.Keys({key::kUp});
  f.ExpectBar(10, kLeftColumn, 5);
  // The two halves of row 11 get different colours back, because the left one has an entry and the
  // right one has none.
  EXPECT_TRUE(f.program.AttrRun(kRightColumn, 11, 39, kList));  // a blank cell the bar left
  EXPECT_TRUE(f.program.AttrRun(kLeftColumn, 11, 39, kNormal));
}

TEST(MainLoop, UpOnRow6OfTheFirstPageLeavesPageAndBar) {
  LoopFixture f;
  f.Keys({key::kF5});
  const Picture before = Capture(f.program.display);
  f.Keys({key::kUp});
  f.ExpectBar(6, kLeftColumn, 1);
  EXPECT_TRUE(Capture(f.program.display) == before);
}

TEST(MainLoop, DownOnRow18ScrollsAndTheBarStays) {
  LoopFixture f;
  f.Keys({key::kF5});
  // Twelve steps take the bar from row 6 to row 18 without scrolling; the thirteenth moves the
  // window instead.
  for (int i = 0; i < 12; ++i) f.Keys({key::kDown});
  f.ExpectBar(18, kLeftColumn, 13);
  f.Keys({key::kDown});
  EXPECT_EQ(RowsAbove(f.state), 1);
  f.ExpectBar(18, kLeftColumn, 14);
  f.Keys({key::kRight});  // right column at row 18: blank, F020 lies below the page
  f.ExpectBar(18, kRightColumn, 5);
  // The window goes from 1 to 7 rows above, which puts index 7 + 12 = 19, F020, on row 18.
  for (int i = 0; i < 6; ++i) f.Keys({key::kDown});  // F020 enters on row 18
  f.ExpectBar(18, kRightColumn, 6);
  f.Keys({key::kDown});  // F020 moves to row 17; row 18 is blank, the slot stays
  f.ExpectBar(18, kRightColumn, 6);
}

TEST(MainLoop, UpOnRow6ScrollsBackAndSelectsTheNewRow) {
  LoopFixture f;
  // Three scrolls with the bar off leave three rows above, so the bar appears on F004, slot 4, and
  // not on the first entry of the list.
  f.Keys({key::kDown, key::kDown, key::kDown, key::kF5});
  f.ExpectBar(6, kLeftColumn, 4);
  f.Keys({key::kUp});
  EXPECT_EQ(RowsAbove(f.state), 2);
  f.ExpectBar(6, kLeftColumn, 3);
}

TEST(MainLoop, PagingKeepsTheBarsRowAndColumnAndSelectsTheEntryThere) {
  LoopFixture f;
  f.Keys({key::kF5, key::kRight, key::kDown, key::kDown, key::kDown});
  f.ExpectBar(9, kRightColumn, 4);
  f.Keys({key::kPgDn});  // rows F014-F026: right F020 on row 12, row 9 blank
  EXPECT_EQ(RowsAbove(f.state), 13);
  f.ExpectBar(9, kRightColumn, 5);  // the right top: nothing of the right is above row 9
  f.Keys({key::kDown, key::kDown, key::kDown});
  f.ExpectBar(12, kRightColumn, 6);
  f.Keys({key::kPgDn});  // 4 rows remain below: the page moves by 4
  EXPECT_EQ(RowsAbove(f.state), 17);
  f.ExpectBar(12, kRightColumn, 6);  // F020 now on row 8, the nearest above row 12
  // 17 - 13 = 4 rows above. Row 12 now shows index 4 + 6 = 10, F011, and the nearest right entry
  // above it is F005.
  f.Keys({key::kPgUp});
  EXPECT_EQ(RowsAbove(f.state), 4);
  f.ExpectBar(12, kRightColumn, 5);
  f.Keys({key::kLeft});
  f.ExpectBar(12, kLeftColumn, 11);
}

TEST(MainLoop, HomeAndEndShowTheFirstAndTheLastPage) {
  LoopFixture f;  // 30 rows
  f.Keys({key::kEnd});
  // The last page is kept full: 30 rows less the 13 shown leave 17 above.
  EXPECT_EQ(RowsAbove(f.state), 17);
  EXPECT_EQ(f.program.Text(1, 18, 4), "F030");
  ExpectViewConsistent(f.program);
  f.Keys({key::kEnd});  // at the end already: the same page
  EXPECT_EQ(RowsAbove(f.state), 17);
  f.Keys({key::kHome});
  EXPECT_EQ(RowsAbove(f.state), 0);
  ExpectViewConsistent(f.program);
  // With the bar: to the first row of the first page, the last row of the last.
  f.Keys({key::kF5, key::kRight, key::kDown, key::kDown, key::kEnd});
  f.ExpectBar(18, kRightColumn, 6);  // F030 stands alone on the left: F020 is the nearest
  f.Keys({key::kHome});
  f.ExpectBar(6, kRightColumn, 1);
}

TEST(MainLoop, EndOnAShortListPutsTheBarOnItsLastRow) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 4), Numbered("F", 2));
  ScreenBar selection;
  for (const TestKey code : {key::kF5, key::kEnd}) {
    HandleKey(program.state, program.platform, selection, code);
  }
  EXPECT_EQ(selection.row, 9);
  EXPECT_EQ(selection.slot, 4);
  EXPECT_EQ(RowsAbove(program.state), 0);
  ExpectViewConsistent(program, &selection);
}

TEST(MainLoop, AResizeLaysOutAnewAndKeepsTheSelectedEntryUnderTheBar) {
  LoopFixture f;
  f.Keys({key::kF5, key::kRight, key::kDown, key::kDown, key::kDown});
  f.ExpectBar(9, kRightColumn, 4);
  // Only the size of the screen changes here; the layout and the grid follow in FollowScreenSize.
  f.program.display.SetSize({132, 43});
  FollowScreenSize(f.state, f.program.platform, f.selection);
  const Layout& layout = f.state.layout;
  EXPECT_EQ(layout.columns, 132);
  EXPECT_EQ(f.program.display.GridSize(), (ScreenSize{132, 43}));
  EXPECT_EQ(f.selection.row, 9);
  // The columns grow to 65 cells with the two-cell divider between them: 65 + 2 + 65 = 132, so the
  // right one starts at 68.
  EXPECT_EQ(f.selection.column, 68);
  EXPECT_EQ(f.selection.slot, 4);
  EXPECT_TRUE(f.program.AttrRun(68, 9, 65, kBar));
  EXPECT_EQ(f.program.Text(1, 35, 4), "F030");  // all 30 rows on one page
  EXPECT_EQ(f.program.Text(62, 43, 9), "Safety ON");
  f.Keys({key::kEnd});
  // F030 has index 29, and with no rows above the window it stands on row 6 + 29 = 35.
  EXPECT_EQ(f.selection.row, 35);

  // Back to 80 x 25: the last row cannot stay on row 35, so the page moves.
  f.program.display.SetSize({80, 25});
  FollowScreenSize(f.state, f.program.platform, f.selection);
  // The bar's row, index 29, is put on the last list row: 29 - 12 = 17 rows above.
  EXPECT_EQ(RowsAbove(f.state), 17);
  f.ExpectBar(18, kRightColumn, 6);  // F030's row; F020 the nearest entry of the right
  EXPECT_EQ(f.program.Text(1, 18, 4), "F030");
  EXPECT_EQ(f.program.Text(36, 25, 9), "Safety ON");
  // The same size again changes nothing.
  const MemoryDisplay before = f.program.display;
  FollowScreenSize(f.state, f.program.platform, f.selection);
  EXPECT_EQ(f.program.Row(6), before.RowText(6));
}

// A taller screen at the end of the list showed blank rows below the last
// one while rows above stayed out of view.
TEST(MainLoop, AScreenGrownAtTheEndOfTheListShowsTheRowsAbove) {
  LoopFixture f;
  f.Keys({key::kF5, key::kEnd});
  ASSERT_EQ(RowsAbove(f.state), 17);
  f.ExpectBar(18, kLeftColumn, 30);
  struct Case {
    ScreenSize size;
    std::size_t rowsAbove;
    int barRow;  // F030's row
  };
  // Each size from the one before: taller, taller still, then a little shorter.
  const Case cases[] = {{{80, 30}, 12, 23}, {{132, 43}, 0, 35}, {{132, 40}, 2, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
    f.program.display.SetSize(c.size);
    FollowScreenSize(f.state, f.program.platform, f.selection);
    EXPECT_EQ(RowsAbove(f.state), c.rowsAbove);
    f.ExpectBar(c.barRow, kLeftColumn, 30);
    EXPECT_EQ(f.program.Text(1, c.barRow, 4), "F030");
  }
}

TEST(MainLoop, TheBarLeavingAMarkedPairGivesBackItsColours) {
  TestProgram program;
  ShowFirstPage(program, {{"A", Stamp(1999, 1, 1), 1}, {"B", 0, 1}},
                {{"A", Stamp(1998, 1, 1), 1}, {"B", 0, 1}});
  ScreenBar selection;
  for (const TestKey code : {key::kF5, key::kRight, key::kDown}) {
    HandleKey(program.state, program.platform, selection, code);
  }
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kNewer));
  EXPECT_TRUE(program.AttrRun(42, 6, 39, kOlder));
  EXPECT_TRUE(program.AttrRun(42, 7, 39, kBar));
  ExpectViewConsistent(program, &selection);
}

TEST(MainLoop, KeysThroughTheWholeLoopMoveTheBar) {
  LoopFixture f;
  f.program.keyboard.Extended(scan::kF5);
  f.program.keyboard.Extended(scan::kDown);
  f.program.keyboard.Extended(scan::kDown);
  f.program.keyboard.Extended(scan::kRight);
  f.program.keyboard.Extended(scan::kPgDn);
  f.program.keyboard.Type("s");
  f.program.keyboard.Add(key::kEsc);
  MainLoop(f.state, f.program.platform);
  EXPECT_TRUE(f.program.keyboard.Empty());
  ScreenBar shown{true, 8, kRightColumn, 0};
  ExpectViewConsistent(f.program, &shown);
  EXPECT_EQ(RowsAbove(f.state), 13);
  EXPECT_FALSE(f.state.safety);
  EXPECT_EQ(f.program.Text(36, 25, 10), "Safety OFF");
  EXPECT_TRUE(f.program.AttrRun(36, 25, 10, kColourScheme.errorAttr));
}

TEST(MainLoop, AMouseDrivesPagingSelectionAndTheBar) {
  TestProgram program;
  ScriptedMouse mouse{program.keyboard};
  Platform platform{program.display, program.keyboard, mouse,          program.clock,
                    program.files,   program.printer,  program.editor, program.trash};
  ProgramState& state = program.state;
  SetUpMouse(state, platform);
  ASSERT_TRUE(state.mousePresent);
  ShowFirstPage(program, Numbered("F", 30), Numbered("F", 3));
  mouse.MoveTo(30, 20);
  mouse.ClickAt(77, 20);  // lower PAGE
  mouse.ClickAt(60, 20);  // SELECT: the bar on row 6, left
  mouse.MoveTo(50, 10);   // the bar follows onto row 10, right
  mouse.MoveTo(40, 14);   // the divider: the bar stays
  mouse.MoveTo(12, 20);   // off every label: SELECT goes dark
  MainLoop(state, platform);
  EXPECT_TRUE(mouse.Done());
  EXPECT_EQ(RowsAbove(state), 13);
  ScreenBar shown{true, 10, kRightColumn, 0};
  ExpectViewConsistent(program, &shown);
  EXPECT_EQ(state.view.hoverState, 0);
  EXPECT_TRUE(program.AttrRun(57, 20, 6, kNormal));
  EXPECT_EQ(program.clock.pauses, (std::vector<int>{100, 250}));
}

void AddedKey(Loop& /*loop*/) {}
void OtherAddedKey(Loop& /*loop*/) {}

// A key that the fixed help pages do not name goes on the later pages with its
// help text, beside the other keys of its handler that follow it.
TEST(LaterHelpEntries, HoldTheKeysTheFixedPagesDoNotName) {
  using Row = KeyRow<MainAction>;
  const std::array keymap{
      Row{Chord::Named(KeyName::kF2), {AddedKey, false}, "Do A Thing"},
      Row{Chord::Char('X'), {AddedKey, false}, "Do A Thing"},
      Row{Chord::Char('C'), {AddedKey, true}, "named on page 2"},
      Row{Chord::Ctrl('W'), {AddedKey, false}, "Do It Again"},
      Row{Chord::Char('Z'), {OtherAddedKey, false}, "Do Another Thing"},
  };
  const std::vector<HelpEntry> entries = LaterHelpEntries(keymap);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].keys, "F2, X");
  EXPECT_EQ(entries[0].text, "Do A Thing");
  EXPECT_EQ(entries[1].keys, "^W");
  EXPECT_EQ(entries[2].keys, "Z");
  EXPECT_EQ(entries[2].text, "Do Another Thing");
}

// F1's pages end with the keys of the plan preview under their title.
TEST(MainLoop, TheHelpPagesEndWithThePlanPreviewsKeysThenTheDifferenceViews) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 3), {});
  RecordingKeyboard keyboard(program.display);
  for (int i = 0; i < 20; ++i) keyboard.Key(KeyName::kPgDn);
  keyboard.Key(KeyName::kEsc);
  Platform platform = program.PlatformWith(keyboard);
  HandleKey(program.state, platform, InputEvent::Key(KeyName::kF1));
  ASSERT_FALSE(keyboard.screens.empty());
  // The page and row of each title, in the order of the pages.
  const auto placeOf = [&](std::string_view title) {
    for (std::size_t page = 0; page < keyboard.screens.size(); ++page) {
      for (int row = 1; row <= kScreenRows; ++row) {
        if (keyboard.screens[page].RowText(row).find(title) != std::string::npos) {
          return std::pair<std::size_t, int>{page, row};
        }
      }
    }
    return std::pair<std::size_t, int>{keyboard.screens.size(), 0};
  };
  const auto preview = placeOf(kPlanPreviewHelpTitle);
  const auto difference = placeOf(kDiffViewHelpTitle);
  EXPECT_LT(preview.first, keyboard.screens.size());
  EXPECT_LT(difference.first, keyboard.screens.size());
  EXPECT_LT(preview, difference);
  const MemoryDisplay& last = keyboard.screens.back();
  bool closing = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    closing = closing || last.RowText(row).find("Asking To Save Changes Taken") != std::string::npos;
  }
  EXPECT_TRUE(closing) << "the difference view's keys end the pages";
}

}  // namespace
}  // namespace sidewise::testing
