/*
 * Feeds scripted keys to EditField and checks what the field leaves behind: the text, the status,
 * the cursor, the bells and the cells of an in-memory display. ScriptedEvents queues the keys,
 * EditField reads them until one ends the field, and Screen passes the writes on to MemoryDisplay,
 * where the tests read them back. A table covers the single keys; separate tests cover a shifted
 * area, the attributes, scrolling and bad arguments. The whole script has to be queued before the
 * call, since EditField returns only when the field has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_display.h"
#include "screen/screen.h"
#include "platform/pc_keys.h"
#include "tests/fakes/scripted_events.h"

namespace sidewise {
namespace {

using testing::ScriptedEvents;

// The raw code the script sends; kEscStops names the same key in the field's stop list, and the
// table expects status 2 for it.
constexpr int kEsc = 27;
constexpr Chord kEscStops = Chord::Named(KeyName::kEsc);  // Esc ends the field
// Columns and rows count from 1, so the field's first cell is index kColumn - 1 of a row's text.
constexpr int kColumn = 28;
constexpr int kRow = 9;

// One key of a script: a typed character, or an extended key by its second code.
struct Key {
  int code;
  bool extended = false;
};
// Sets the flag that later picks Extended() over Raw(), since the same number sent raw would count
// as a typed character.
Key X(int second) { return Key{second, true}; }
std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> keys;
  // Goes through unsigned char so that a byte above 127 can't turn negative. Each byte becomes one
  // key, so this suits ASCII only; the table gives other characters as single codes, such as 129
  // for ü.
  for (const char ch : text) keys.push_back(Key{static_cast<unsigned char>(ch)});
  return keys;
}

// Rows fill the members by position, so a new member belongs at the end with a default. Rows that
// leave out maxBytes and bells get 0.
struct Case {
  const char* what;
  std::string start;           // text the field starts with
  int from;                    // the start position of the cursor
  int width;
  char caseMode;
  std::vector<Key> keys;       // followed by Enter unless it ends by itself
  std::string text;            // the text afterwards
  // Counts cells from the field's left edge and not characters of the text: eight letters in a
  // scrolling field of width 4 end at 4. A full fixed field also keeps the cursor on its last
  // cell, 12 of 12.
  int position;                // the cursor's position p afterwards
  int status;
  // Zero leaves the field fixed, with its width as the limit. A limit of 5 bytes after "abcd"
  // refuses ü, which needs two bytes in UTF-8, accepts e and refuses f: the text is "abcde" and
  // the bell rings twice.
  std::size_t maxBytes = 0;    // a scrolling field's limit
  // Stays 0 for the refusals in a fixed field, which the table expects to be silent.
  int bells = 0;               // keys refused with the bell
};

std::vector<Key> Join(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(EditField, KeyTable) {
  const std::vector<Case> cases = {
      {"upper case mode stores capitals", "", 1, 12, 'U', Typed("abc"), "ABC", 4, 0},
      {"lower case mode", "", 1, 12, 'l', Typed("AbC"), "abc", 4, 0},
      {"as typed", "", 1, 12, ' ', Typed("aB"), "aB", 3, 0},
      {"Esc stops with the text so far", "", 1, 12, 'U', Join(Typed("ab"), {Key{kEsc}}), "AB", 3, 2},
      {"a thirteenth character is refused", "", 1, 12, ' ', Typed("abcdefghijklm"), "abcdefghijkl",
       12, 0},
      {"Right on an empty text is refused", "", 1, 12, ' ', {X(scan::kRight)}, "", 1, 0},
      {"Left at the first cell is refused", "", 1, 12, ' ', Join(Typed("a"), {X(scan::kLeft), X(scan::kLeft)}), "a", 1, 0},
      {"Del after the last character is refused", "", 1, 12, ' ', Join(Typed("ab"), {X(scan::kDel)}), "ab", 3, 0},
      {"Right stops one after the last character", "", 1, 12, ' ',
       Join(Typed("ab"), {X(scan::kLeft), X(scan::kLeft), X(scan::kRight), X(scan::kRight), X(scan::kRight)}),
       "ab", 3, 0},
      {"Backspace deletes before the cursor", "", 1, 12, ' ', Join(Typed("abc"), {X(scan::kLeft), Key{8}}), "ac", 2, 0},
      {"Backspace at the first cell is refused", "", 1, 12, ' ', {Key{8}}, "", 1, 0},
      {"Del deletes at the cursor", "", 1, 12, ' ', Join(Typed("abc"), {X(scan::kLeft), X(scan::kLeft), X(scan::kDel)}), "ac", 2, 0},
      {"insert in the middle", "", 1, 12, ' ', Join(Typed("ac"), {X(scan::kLeft), Key{'b'}}), "abc", 3, 0},
      {"control characters are refused", "", 1, 12, ' ', Join(Typed("a"), {Key{1}, Key{9}}), "a", 2, 0},
      {"other extended keys are ignored", "", 1, 12, ' ', Join(Typed("a"), {X(scan::kF1), X(scan::kHome)}), "a", 2, 0},
      {"Ctrl+Right to the blank, then to the end", "ab cd", 1, 12, ' ',
       {X(scan::kCtrlRight), X(scan::kCtrlRight)}, "ab cd", 6, 0},
      {"Ctrl+Right once", "ab cd", 1, 12, ' ', {X(scan::kCtrlRight)}, "ab cd", 3, 0},
      {"Ctrl+Left to the second word, then to the first", "ab cd", 6, 12, ' ',
       {X(scan::kCtrlLeft), X(scan::kCtrlLeft)}, "ab cd", 1, 0},
      {"Ctrl+Left once", "ab cd", 6, 12, ' ', {X(scan::kCtrlLeft)}, "ab cd", 4, 0},
      {"Ctrl+Right in a full field ends on the last character", "abcd", 1, 4, ' ',
       {X(scan::kCtrlRight)}, "abcd", 4, 0},
      {"a code page 437 letter", "", 1, 12, 'U', {Key{129}}, "\xC3\xBC", 2, 0},
      {"characters code page 437 lacks, shown or not, are kept as typed", "", 1, 12, ' ',
       {Key{kWideCharBase + 0x4E2D}, Key{kWideCharBase + 0x20AC}, Key{'e'}, Key{kWideCharBase + 0x301}},
       "\xE4\xB8\xAD\xE2\x82\xAC" "e\xCC\x81", 5, 0},
      {"a control character beyond code page 437 is refused", "", 1, 12, ' ',
       {Key{kWideCharBase + 0x85}, Key{'a'}}, "a", 2, 0},
      {"a scrolling field takes more characters than cells", "", 1, 4, ' ', Typed("abcdefgh"),
       "abcdefgh", 4, 0, 255},
      {"a scrolling field stops at its byte limit", "", 1, 4, ' ',
       Join(Typed("abcd"), {Key{129}, Key{'e'}, Key{'f'}}), "abcde", 4, 0, 5, 2},
      {"the cells follow the cursor back", "", 1, 4, ' ',
       Join(Typed("abcdefgh"), {X(scan::kLeft), X(scan::kLeft), X(scan::kLeft), X(scan::kLeft),
                                X(scan::kLeft), X(scan::kLeft)}),
       "abcdefgh", 1, 0, 255},
      {"Right and Ctrl+Right pass the last cell of a scrolling field", "ab cdefg", 1, 4, ' ',
       {X(scan::kCtrlRight), X(scan::kCtrlRight), X(scan::kLeft), X(scan::kRight), X(scan::kRight)},
       "ab cdefg", 4, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a new display, screen and script, so no bell, cursor position or unread key
    // carries over.
    MemoryDisplay display;
    Screen screen(display);
    ScriptedEvents keyboard;
    for (const Key& k : c.keys) {
      if (k.extended) keyboard.Extended(k.code);
      else keyboard.Raw(k.code);
    }
    // Esc has already ended the field where status 2 is expected; an Enter queued after it would
    // stay unread and fail the Empty() check below.
    if (c.status != 2) keyboard.Raw(13);
    std::string text = c.start;
    const int status = EditField(screen, keyboard, text, kColumn, kRow, 0x10, c.width, c.from,
                                 FieldOptions{{kEscStops}, c.caseMode, c.maxBytes});
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(screen.lastStatus, c.status);
    EXPECT_EQ(text, c.text);
    // Turns the screen column back into a position from 1: column 31 gives 31 - 28 + 1 = 4.
    EXPECT_EQ(screen.CursorColumn() - kColumn + 1, c.position);
    EXPECT_EQ(display.Bells(), c.bells);
    EXPECT_TRUE(keyboard.Empty());
  }
}

// A box of the 80 x 25 screen stands shifted on a larger one: its field too.
TEST(EditField, AScrollingFieldWritesInTheShiftedAreaOfItsBox) {
  MemoryDisplay display(false, {132, 43});
  Screen screen(display);
  // The offsets are (132 - 80) / 2 = 26 and 43 - 25 = 18. EditField still gets its column and row
  // as places within the area.
  screen.SetArea({26, 18, 80, 25});
  ScriptedEvents keyboard;
  keyboard.Type("abcdef");
  keyboard.Raw(13);
  std::string text;
  ASSERT_EQ(EditField(screen, keyboard, text, kColumn, kRow, 0x10, 4, 1,
                      FieldOptions{{kEscStops}, ' ', 255}),
            0);
  EXPECT_EQ(text, "abcdef");
  // Row 9 becomes 27, and column 28 becomes 54, which is index 53. Six letters with the cursor
  // after them leave d, e, f and a blank in the four cells.
  EXPECT_EQ(display.RowText(kRow + 18).substr(kColumn + 26 - 1, 4), "def ");
  EXPECT_EQ(display.RowText(kRow).find_first_not_of(' '), std::string::npos);
}

TEST(EditField, WritesTheCellsItChangesInItsAttribute) {
  MemoryDisplay display;
  Screen screen(display);
  ScriptedEvents keyboard;
  keyboard.Type("abc");
  // Two steps left put the cursor on b; Del removes it, c moves back one cell and the third cell
  // falls free.
  keyboard.Extended(scan::kLeft);
  keyboard.Extended(scan::kLeft);
  keyboard.Extended(scan::kDel);
  keyboard.Raw(13);
  std::string text;
  ASSERT_EQ(EditField(screen, keyboard, text, kColumn, kRow, 0x10, 12, 1, FieldOptions{}), 0);
  EXPECT_EQ(display.RowText(kRow).substr(kColumn - 1, 4), "ac  ");
  EXPECT_EQ(display.Get(kColumn + 2, kRow), (Cell{U' ', 0x10})) << "the freed cell is blanked";
  EXPECT_EQ(display.Get(kColumn + 3, kRow), Cell{}) << "cells it did not write keep theirs";
}

TEST(EditField, AScrollingFieldShowsThePartOfTheTextAroundTheCursor) {
  MemoryDisplay display;
  Screen screen(display);
  ScriptedEvents keyboard;
  keyboard.Type("abcdef");
  keyboard.Raw(kWideCharBase + 0x301);  // a combining mark: no column of its own
  // The mark counts as a character when the cursor moves: seven characters less six steps put it
  // on b, so the four cells begin there.
  for (int left = 0; left < 6; ++left) keyboard.Extended(scan::kLeft);
  keyboard.Raw(13);
  std::string text;
  const FieldOptions options{{kEscStops}, ' ', 255};
  ASSERT_EQ(EditField(screen, keyboard, text, kColumn, kRow, 0x10, 4, 1, options), 0);
  EXPECT_EQ(text, "abcdef\xCC\x81");
  EXPECT_EQ(display.RowText(kRow).substr(kColumn - 1, 4), "bcde") << "the cells after Left";
  EXPECT_EQ(display.Get(kColumn + 4, kRow), Cell{}) << "a cell beyond the field";
  EXPECT_EQ(display.Get(kColumn, kRow).attr, 0x10);

  // The second run goes on with the text of the first and starts at position 3, so the new keys go
  // in between b and c.
  keyboard.Type("xyz");
  keyboard.Raw(kWideCharBase + 0x301);
  keyboard.Raw(kWideCharBase + 0x301);
  keyboard.Raw(13);
  ASSERT_EQ(EditField(screen, keyboard, text, kColumn, kRow, 0x10, 4, 3, options), 0);
  EXPECT_EQ(text, "abxyz\xCC\x81\xCC\x81" "cdef\xCC\x81");
  // Each mark takes a cell of its own here and shows as a question mark. The window begins at z,
  // which makes c the last of the four cells.
  EXPECT_EQ(display.RowText(kRow).substr(kColumn - 1, 4), "z??c") << "the cursor on the c";
  EXPECT_EQ(screen.CursorColumn(), kColumn + 3);
}

// No keys are queued, so the read count at the end shows that each call returned before it asked
// for one.
TEST(EditField, ReturnsAtOnceForBadArguments) {
  MemoryDisplay display;
  Screen screen(display);
  ScriptedEvents keyboard;
  std::string text = "too long";
  EXPECT_EQ(EditField(screen, keyboard, text, kColumn, kRow, 0x10, 4, 1, FieldOptions{}), 1);
  EXPECT_EQ(text, "too long");
  EXPECT_EQ(EditField(screen, keyboard, text, kColumn, 0, 0x10, 12, 1, FieldOptions{}), 0);
  // The text is still too long for this width, yet the status is 0 and not 1: a width of zero is
  // judged before the length.
  EXPECT_EQ(EditField(screen, keyboard, text, kColumn, kRow, 0x10, 0, 1, FieldOptions{}), 0);
  // Four characters fit exactly, so only the start position 9 can be what ends the next call.
  text = "abcd";
  EXPECT_EQ(EditField(screen, keyboard, text, kColumn, kRow, 0x10, 4, 9, FieldOptions{}), 0)
      << "a start beyond the field";
  EXPECT_EQ(keyboard.ReadsPastEnd(), 0);
}

}  // namespace
}  // namespace sidewise
