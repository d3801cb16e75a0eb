/*
 * Runs the error dialog against an in-memory display and a scripted keyboard, and checks the table
 * of message texts it draws from. The dialog tests queue their input first, because ShowError
 * waits for it, then read the box from the screen the keyboard kept at the read. The display
 * itself is compared with a copy taken before the call, since the box is gone once ShowError
 * returns. The last test repeats this on a 160 by 50 grid and adds the warning box.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/app/start_harness.h"
#include "ui/message_texts.h"
#include "ui/messages.h"

namespace sidewise {
namespace {

using testing::StartHarness;

// Fills the screen with something the dialog must give back.
void FillScreen(MemoryDisplay& display) {
  // The letter follows row plus column, so neighbouring cells differ and a restore shifted by one
  // cell would show: cell (1, 1) holds 'c', (2, 1) holds 'd'.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      display.Put(column, row, Cell{static_cast<char32_t>('a' + (row + column) % 26), 0x1E});
    }
  }
}

// Covers the classic screen's cells only and stops at the first difference; coordinates start at
// 1.
bool SameScreen(const MemoryDisplay& a, const MemoryDisplay& b) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!(a.Get(column, row) == b.Get(column, row))) return false;
    }
  }
  return true;
}

TEST(ShowError, DrawsItsBoxCellForCellAndGivesTheScreenBack) {
  // Each scheme gets a fresh harness, so no key or screen carries over from the pass before.
  for (const bool monochrome : {false, true}) {
    StartHarness h("/");
    h.state.colours = SchemeFor(monochrome);
    const std::uint8_t normal = h.state.colours.normalAttr;
    const std::uint8_t fill = h.state.colours.errorAttr;
    FillScreen(h.program.display);
    const MemoryDisplay original = h.program.display;
    h.keyboard.Type("k");

    ShowError(CanvasOf(h.state, h.platform), h.platform.events, h.platform.clock,
              code::kNothingToDelete);

    // Must hold before screens[0] is read; a second entry would mean the dialog read more than the
    // one key.
    ASSERT_EQ(h.keyboard.screens.size(), 1u);
    const MemoryDisplay& shown = h.keyboard.screens[0];
    const std::u32string title = U"ERROR";
    const std::u32string message = U"NO FILE HERE TO DELETE";
    const std::u32string prompt = U"PRESS ANY KEY TO CONTINUE";
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        SCOPED_TRACE("column " + std::to_string(column) + " row " + std::to_string(row));
        Cell expected = original.Get(column, row);
        const bool inBox = column >= 15 && column <= 64 && row >= 20;
        const bool top = row == 20;
        const bool bottom = row == 25;
        const bool left = column == 15;
        const bool right = column == 64;
        // The order of the branches matters: a corner lies on two edges at once, so it is tested
        // before the plain edges.
        if (!inBox) {
          // Outside the box nothing changes.
        } else if ((top || bottom) && (left || right)) {
          expected = {top ? (left ? U'┌' : U'┐') : (left ? U'└' : U'┘'), normal};
        } else if (top || bottom) {
          expected = {U'─', normal};
        } else if (left || right) {
          expected = {U'│', normal};
        } else {
          // Blanks inside the frame carry the error attribute, while the frame and the letters
          // carry the normal one. Row 23 has no text and stays blank throughout.
          expected = {U' ', fill};
          const std::u32string* text = row == 21   ? &title
                                       : row == 22 ? &message
                                       : row == 24 ? &prompt
                                                   : nullptr;
          if (text != nullptr) {
            // Centres the text in the 48 cells between the edges, columns 16 to 63, rounding to
            // the left: "ERROR" gives 16 + 43 / 2 = 37, the 22 letters of the message give 29.
            const int start = 16 + (48 - static_cast<int>(text->size())) / 2;
            const int offset = column - start;
            if (offset >= 0 && offset < static_cast<int>(text->size())) {
              expected = {(*text)[static_cast<std::size_t>(offset)], normal};
            }
          }
        }
        // An assertion that ends the test at the first wrong cell, instead of one failure for each
        // cell of a shifted box.
        ASSERT_EQ(shown.Get(column, row), expected);
      }
    }
    EXPECT_EQ(StartHarness::Text(shown, 37, 21, 5), "ERROR");
    EXPECT_TRUE(SameScreen(h.program.display, original));
    EXPECT_TRUE(h.keyboard.Empty());
  }
}

TEST(ShowError, ReturnsAtOnceForACodeWithoutText) {
  const MessageCode codes[] = {0, 4, 18, 100, 101, 103, 151, 153, 255};
  for (const MessageCode code : codes) {
    SCOPED_TRACE(code);
    StartHarness h("/");
    FillScreen(h.program.display);
    const MemoryDisplay original = h.program.display;
    h.keyboard.Type("k");
    ShowError(CanvasOf(h.state, h.platform), h.platform.events, h.platform.clock, code);
    EXPECT_TRUE(SameScreen(h.program.display, original));
    EXPECT_TRUE(h.keyboard.screens.empty());
    // The key is still queued, so the call returned without waiting for input.
    EXPECT_FALSE(h.keyboard.Empty());
  }
}

// If only part of the extended key were taken, its remainder would be read here in place of 'z'.
TEST(ShowError, ConsumesAnExtendedKeyWhole) {
  StartHarness h("/");
  h.keyboard.Extended(scan::kUp);
  h.keyboard.Type("z");
  ShowError(CanvasOf(h.state, h.platform), h.platform.events, h.platform.clock,
            code::kAccessDenied);
  EXPECT_EQ(h.keyboard.WaitEvent(kWaitForever), InputEvent::Character('z'));
}

TEST(ShowError, ClosesOnAClickMadeAfterItOpenedAndPauses) {
  StartHarness h("/");
  FillScreen(h.program.display);
  const MemoryDisplay original = h.program.display;
  // Set before the call because the dialog is to be closed by the mouse here, with no key in the
  // script.
  h.state.mousePresent = true;
  h.keyboard.Early();
  h.keyboard.ClickAt(40, 22);  // a click from before the box opened
  h.keyboard.Early(false);
  h.keyboard.MoveTo(10, 3);
  h.keyboard.ClickAt(41, 22);  // one made after
  ShowError(CanvasOf(h.state, h.platform), h.platform.events, h.platform.clock,
            code::kPrinterNotOnline);
  // An empty script shows that the early click and the move did not close the box: had either done
  // so, the last click would still be queued.
  EXPECT_TRUE(h.keyboard.Empty());
  EXPECT_EQ(h.program.clock.pauses, std::vector<int>{150});
  EXPECT_EQ(h.keyboard.ReadsPastEnd(), 0);
  EXPECT_TRUE(SameScreen(h.program.display, original));
}

TEST(MessageTexts, HoldEachCodeOnceWithAText) {
  std::set<MessageCode> codes;
  for (const MessageText& row : MessageTexts()) {
    // The insert reports false for a code already in the set, which catches a duplicate row.
    EXPECT_TRUE(codes.insert(row.code).second) << row.code;
    EXPECT_FALSE(row.text.empty());
    // By the centring above, a text of 49 would start at column 16 and run onto the right edge at
    // column 64.
    EXPECT_LE(row.text.size(), 48u) << row.text;  // fits the dialog's line
    EXPECT_EQ(TextOfCode(row.code), row.text);
  }
  // A lower bound, so that codes can be added without a change here.
  EXPECT_GE(codes.size(), 23u);
}

TEST(MessageTexts, SayWhatHappenedBeyondTheClassicCodes) {
  struct Case {
    MessageCode code;
    const char* text;
  };
  const Case cases[] = {
      {code::kDirectoryNotEmpty, "DIRECTORY NOT EMPTY"},
      {code::kTargetIsDirectory, "TARGET IS A DIRECTORY"},
      {code::kTooManySymbolicLinks, "TOO MANY SYMBOLIC LINKS"},
      {code::kFileTooLargeToEdit, "FILE TOO LARGE TO EDIT"},
      {code::kCopyStopped, "COPY STOPPED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextOfCode(c.code), c.text);
  }
}

}  // namespace
}  // namespace sidewise

namespace sidewise {
namespace {

TEST(ClassicBoxes, OnALargerScreenStandCentredAtTheEdgeTheyHave) {
  testing::StartHarness h("/");
  // The grid and the layout are set to the same size before the canvas is made from the state.
  h.program.display.ResizeGrid({160, 50});
  h.state.layout = LayoutFor(160, 50);
  // The "k" closes the error box and the "n" is left for the warning, which then returns false.
  h.keyboard.Type("kn");
  ShowError(CanvasOf(h.state, h.platform), h.platform.events, h.platform.clock,
            code::kNothingToDelete);
  ASSERT_EQ(h.keyboard.screens.size(), 1u);
  // The error box: columns 15 to 64 and rows 20 to 25 of the classic screen,
  // forty columns right and twenty-five rows down.
  const MemoryDisplay& error = h.keyboard.screens[0];
  EXPECT_EQ(error.Get(55, 45).ch, U'┌');
  EXPECT_EQ(error.Get(104, 50).ch, U'┘');
  // The classic place of the title, column 37 and row 21, moved by the same 40 and 25.
  EXPECT_EQ(testing::StartHarness::Text(error, 77, 46, 5), "ERROR");

  // The warning keeps its box at the bottom and its buttons at the top.
  EXPECT_FALSE(AskWarning(CanvasOf(h.state, h.platform), h.platform.events, h.platform.clock,
                          WarningKind::kDelete));
  ASSERT_EQ(h.keyboard.screens.size(), 2u);
  const MemoryDisplay& warning = h.keyboard.screens[1];
  EXPECT_EQ(testing::StartHarness::Text(warning, 76, 46, 7), "WARNING");
  // The buttons are on row 3, so they do not take the 25 rows down that the box does.
  EXPECT_EQ(testing::StartHarness::Text(warning, 73, 3, 3), "YES");
  EXPECT_EQ(testing::StartHarness::Text(warning, 84, 3, 2), "NO");
  // Both leave the screen as it was, and the screen primitives on the whole grid.
  EXPECT_EQ(h.program.display.Get(77, 46).ch, U' ');
  EXPECT_EQ(h.state.screen.Columns(), 160);
}

}  // namespace
}  // namespace sidewise
