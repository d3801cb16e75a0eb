/*
 * Tests the error dialog on a screen in memory with scripted keys and mouse, and the lookup of
 * texts by code. The keyboard keeps a picture of the screen when a key is read, so the open box
 * can be examined after ShowError has returned and restored the screen. A code without a text must
 * leave both screen and input untouched. The table test holds the texts to 48 characters, the
 * inner width of the box in the drawing test.
 */
#include <gtest/gtest.h>

#include <set>

#include "fileops/message_texts.h"
#include "fileops/messages.h"
#include "tests/app/start_harness.h"

namespace sidewise {
namespace {

using testing::StartHarness;

// Fills the screen with something the dialog must give back.
void FillScreen(MemoryDisplay& display) {
  // The letter changes from one cell to the next along a row or a column, so a screen put back one
  // place off would show. A blank screen would hide that.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      display.Put(column, row, Cell{static_cast<char32_t>('a' + (row + column) % 26), 0x1E});
    }
  }
}

bool SameScreen(const MemoryDisplay& a, const MemoryDisplay& b) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!(a.Get(column, row) == b.Get(column, row))) return false;
    }
  }
  return true;
}

TEST(ShowError, DrawsItsBoxCellForCellAndGivesTheScreenBack) {
  for (const bool monochrome : {false, true}) {
    StartHarness h("/");
    h.state.colours = SchemeFor(monochrome);
    const std::uint8_t normal = h.state.colours.normalAttr;
    const std::uint8_t fill = h.state.colours.errorAttr;
    FillScreen(h.program.display);
    const MemoryDisplay original = h.program.display;
    h.keyboard.Type("k");

    ShowError(h.state, h.platform, code::kNothingToDelete);

    // One key read gives one picture, taken while the box was still open.
    ASSERT_EQ(h.keyboard.screens.size(), 1u);
    const MemoryDisplay& shown = h.keyboard.screens[0];
    const std::u32string title = U"ERROR";
    const std::u32string message = U"NO FILE HERE TO DELETE";
    const std::u32string prompt = U"PRESS ANY KEY TO CONTINUE";
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        SCOPED_TRACE("column " + std::to_string(column) + " row " + std::to_string(row));
        Cell expected = original.Get(column, row);
        // The frame takes columns 15 and 64 and rows 20 and 25, leaving 48 columns and 4 rows
        // inside, of which row 23 stays blank.
        const bool inBox = column >= 15 && column <= 64 && row >= 20;
        const bool top = row == 20;
        const bool bottom = row == 25;
        const bool left = column == 15;
        const bool right = column == 64;
        if (!inBox) {
          // Outside the box nothing changes.
        } else if ((top || bottom) && (left || right)) {
          expected = {top ? (left ? U'┌' : U'┐') : (left ? U'└' : U'┘'), normal};
        } else if (top || bottom) {
          expected = {U'─', normal};
        } else if (left || right) {
          expected = {U'│', normal};
        } else {
          expected = {U' ', fill};
          const std::u32string* text = row == 21   ? &title
                                       : row == 22 ? &message
                                       : row == 24 ? &prompt
                                                   : nullptr;
          if (text != nullptr) {
            // Centred, with an odd remainder rounded to the left: ERROR has 5 letters, (48 - 5) /
            // 2 is 21, so it starts at column 37. Spaces within a text take the normal attribute,
            // unlike the fill around it.
            const int start = 16 + (48 - static_cast<int>(text->size())) / 2;
            const int offset = column - start;
            if (offset >= 0 && offset < static_cast<int>(text->size())) {
              expected = {(*text)[static_cast<std::size_t>(offset)], normal};
            }
          }
        }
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
    ShowError(h.state, h.platform, code);
    EXPECT_TRUE(SameScreen(h.program.display, original));
    EXPECT_TRUE(h.keyboard.screens.empty());
    // The key must still be waiting, since a dialog that does not open has no right to take it.
    EXPECT_FALSE(h.keyboard.Empty());
  }
}

TEST(ShowError, ConsumesAnExtendedKeyWhole) {
  StartHarness h("/");
  h.keyboard.Extended(scan::kUp);
  h.keyboard.Type("z");
  ShowError(h.state, h.platform, code::kAccessDenied);
  // If the dialog took just part of the extended key, the rest of it would come out here before
  // the z.
  ASSERT_TRUE(h.keyboard.KeyWaiting());
  EXPECT_EQ(h.keyboard.ReadRawKey(), 'z');
}

TEST(ShowError, ClosesOnAClickMadeAfterItOpenedAndPauses) {
  StartHarness h("/");
  FillScreen(h.program.display);
  const MemoryDisplay original = h.program.display;
  h.state.mousePresent = true;
  h.mouse.releases = 1;     // a click from before the box opened
  h.mouse.clickOnQuery = 3;  // the second query of the wait sees a new click
  ShowError(h.state, h.platform, code::kPrinterNotOnline);
  // The first query uses up the old click, the second finds nothing and the third sees the new
  // one. No key is queued, so the wait must check for a key before reading, or the read would
  // count as past the end.
  EXPECT_EQ(h.mouse.queries, 3);
  EXPECT_EQ(h.program.clock.pauses, std::vector<int>{150});
  EXPECT_EQ(h.keyboard.ReadsPastEnd(), 0);
  EXPECT_TRUE(SameScreen(h.program.display, original));
}

TEST(MessageTexts, HoldEachCodeOnceWithAText) {
  std::set<MessageCode> codes;
  for (const MessageText& row : MessageTexts()) {
    EXPECT_TRUE(codes.insert(row.code).second) << row.code;
    // An empty text would be no use: ShowError returns at once for a code without one.
    EXPECT_FALSE(row.text.empty());
    EXPECT_LE(row.text.size(), 48u) << row.text;  // fits the dialog's line
    EXPECT_EQ(TextOfCode(row.code), row.text);
  }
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextOfCode(c.code), c.text);
    // These codes have a text but no row in the table, so TextOfCode has to answer them from
    // elsewhere, and the uniqueness and length checks of the test above do not reach them.
    for (const MessageText& row : MessageTexts()) EXPECT_NE(row.code, c.code);
  }
}

}  // namespace
}  // namespace sidewise
