// What the editor shows: the window, the frame, the status line and the text.

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"
#include "tests/fakes/editor_session.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/scripted_events.h"

namespace sidewise::testing {
namespace {

std::string Repeat(const std::string& text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

// One row of the window: its edges and 78 columns of text.
std::string WindowRow(const std::string& text) {
  return "│" + text + std::string(78 - DisplayChars(text).size(), ' ') + "│";
}

TEST(TextEditorScreen, LayoutCellForCellAndClearedAtTheEnd) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", "Hello\tworld\n\x01\xFF\xC3\xA9 ok\nmarked text");
  EditorSession session;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) session.display.Put(column, row, Cell{U'X', 0x1F});
  }
  session.keyboard.Keys("^X^X^K^B^D^D^D^D^D^D^K^K");
  session.keyboard.Then([&] {
    const MemoryDisplay& d = session.display;
    const std::string title = " " + path + " ";
    EXPECT_EQ(d.RowText(1), std::string(80, ' '));
    EXPECT_EQ(d.RowText(2), "┌─" + title + Repeat("─", 77 - title.size()) + "┐");
    EXPECT_EQ(d.RowText(3), WindowRow("Hello   world"));
    EXPECT_EQ(d.RowText(4), WindowRow("??é ok"));
    EXPECT_EQ(d.RowText(5), WindowRow("marked text"));
    for (int row = 6; row <= 23; ++row) EXPECT_EQ(d.RowText(row), WindowRow("")) << row;
    EXPECT_EQ(d.RowText(24), "└" + Repeat("─", 78) + "┘");
    const std::string status =
        "         ^K^D quit and save, ^K^Q quit no save Line 3 Col 7  Insert";
    EXPECT_EQ(d.RowText(25), status + std::string(80 - status.size(), ' '));

    // The placeholders of a control character and an invalid byte stand out;
    // the marked block is highlighted; the status line is in reverse video.
    EXPECT_EQ(d.Get(2, 4).attr, 0x70);
    EXPECT_EQ(d.Get(3, 4).attr, 0x70);
    EXPECT_EQ(d.Get(4, 4).attr, 0x07);
    for (int column = 2; column <= 7; ++column) EXPECT_EQ(d.Get(column, 5).attr, 0x70) << column;
    EXPECT_EQ(d.Get(8, 5).attr, 0x07);
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(d.Get(column, 25).attr, 0x70) << column;
    EXPECT_EQ(d.CursorColumn(), 8);
    EXPECT_EQ(d.CursorRow(), 5);
    EXPECT_TRUE(d.CursorVisible());
  });
  session.keyboard.Keys("^K^Q");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(session.display.Get(column, row), Cell{}) << column << "," << row;
    }
  }
}

TEST(TextEditorScreen, FillsAScreenLargerThan80x25) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", "Hello");
  EditorSession session;
  session.display.ResizeGrid({132, 43});
  session.keyboard.Then([&] {
    const MemoryDisplay& d = session.display;
    EXPECT_EQ(d.Get(1, 2).ch, U'┌');
    EXPECT_EQ(d.Get(132, 2).ch, U'┐');
    EXPECT_EQ(d.Get(1, 42).ch, U'└');
    EXPECT_EQ(d.Get(132, 42).ch, U'┘');
    EXPECT_EQ(d.Get(132, 20).ch, U'│');
    for (int column = 1; column <= 132; ++column) EXPECT_EQ(d.Get(column, 43).attr, 0x70) << column;
  });
  EXPECT_EQ(session.Run(path, "^K^Q"), EditOutcome::kAbandoned);
}

// The smallest screen: the window has one row fewer, the status line is row 24.
TEST(TextEditorScreen, FitsTheSmallestScreenOf80x24) {
  const TempTree tree;
  std::string text;
  for (int line = 1; line <= 30; ++line) text += "line " + std::to_string(line) + "\n";
  const std::string path = tree.File("file.txt", text);
  EditorSession session;
  session.display.ResizeGrid({80, 24});
  session.keyboard.Then([&] {
    const MemoryDisplay& d = session.display;
    EXPECT_EQ(d.Get(1, 2).ch, U'┌');
    EXPECT_EQ(d.Get(80, 23).ch, U'┘');
    EXPECT_EQ(d.RowText(22), WindowRow("line 20"));
    EXPECT_EQ(d.RowText(23).find("line"), std::string::npos);
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(d.Get(column, 24).attr, 0x70) << column;
  });
  EXPECT_EQ(session.Run(path, "^K^Q"), EditOutcome::kAbandoned);
}

TEST(TextEditorScreen, LongLineScrollsTheWindowSideways) {
  const TempTree tree;
  const std::string line = Repeat("0123456789", 10);
  const std::string path = tree.File("file.txt", line + "\nshort");
  EditorSession session;
  session.keyboard.Keys("<End>");
  session.keyboard.Then([&] {
    EXPECT_EQ(session.display.RowText(3), WindowRow(line.substr(23) + " "));
    EXPECT_EQ(session.display.RowText(4), WindowRow(""));  // "short" lies left of the window
    EXPECT_EQ(session.display.CursorColumn(), 79);
    EXPECT_EQ(session.display.RowText(25).substr(47, 18), "Line 1 Col 101  In");
  });
  session.keyboard.Keys("<Home>");
  session.keyboard.Then([&] {
    EXPECT_EQ(session.display.RowText(3), WindowRow(line.substr(0, 78)));
    EXPECT_EQ(session.display.RowText(4), WindowRow("short"));
  });
  session.keyboard.Keys("^K^Q");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
}

TEST(TextEditorScreen, OverwriteModeAndCommandPrefixShowOnTheStatusLine) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", "text");
  EditorSession session;
  session.keyboard.Keys("^V^K");
  session.keyboard.Then([&] {
    const std::string row = session.display.RowText(25);
    EXPECT_EQ(row.substr(0, 4), " ^K ");
    EXPECT_EQ(row.substr(47, 23), "Line 1 Col 1  Overwrite");
  });
  session.keyboard.Keys("^Q");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
}

// A long name in the top edge keeps its last characters, in two cells each,
// and never shows half of one.
TEST(TextEditorScreen, ALongNameOfWideCharactersIsCutBetweenCharacters) {
  const TempTree tree;
  const std::string path = tree.File(Repeat("\xE4\xB8\x80", 40) + ".txt", "text");
  EditorSession session;
  session.keyboard.Then([&] {
    // 74 cells for the name: "..." and 71 cells of its end, less the half of
    // the character that would be cut.
    const std::string title = " ..." + Repeat("\xE4\xB8\x80", 33) + ".txt ";
    EXPECT_EQ(session.display.RowText(2), "┌─" + title + "──┐");
    EXPECT_EQ(session.display.Get(7, 2).ch, U'\u4E00');
    EXPECT_EQ(session.display.Get(8, 2).ch, kWideTail);
  });
  EXPECT_EQ(session.Run(path, "^K^Q"), EditOutcome::kAbandoned);
}

// The status line shows what is typed to find, and what was not found, in
// cells; a wide character cut by the screen's edge shows as "?".
TEST(TextEditorScreen, TheStatusLineShowsWideCharactersInTwoCells) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", "cat\n");
  const std::string zhong = "\xE4\xB8\xAD";
  EditorSession session;
  session.keyboard.Keys("^Q^F<U+4E2D>");
  session.keyboard.Then([&] {
    EXPECT_EQ(session.display.RowText(25).substr(0, 10), " Find: " + zhong);
    EXPECT_EQ(session.display.Get(9, 25).ch, kWideTail);
    EXPECT_EQ(session.display.CursorColumn(), 10);
  });
  session.keyboard.Keys("<Enter>");
  session.keyboard.Then(
      [&] { EXPECT_EQ(session.display.RowText(25).substr(0, 16), " Not found: " + zhong + " "); });
  session.keyboard.Keys("^Q^Fxy" + Repeat("<U+4E2D>", 36));  // 7 + 2 + 72 cells: the last is cut
  session.keyboard.Then([&] {
    EXPECT_EQ(session.display.Get(79, 25).ch, kWideTail);
    EXPECT_EQ(session.display.Get(80, 25).ch, U'?');
    EXPECT_EQ(session.display.CursorColumn(), 80);
  });
  session.keyboard.Keys("<Esc>^K^Q");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
}

// Characters of two columns take two cells; the cursor's column, the status
// line's "Col" and sideways scrolling count cells; a wide character that an
// edge of the window cuts shows its one visible cell as a reversed "?".
TEST(TextEditorScreen, CharactersOfTwoColumnsTakeTwoCells) {
  const std::string wide = "\xE4\xB8\x80";      // U+4E00, two columns
  const std::string wide2 = "\xE4\xBA\x8C";     // U+4E8C
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, two columns
  const std::string x76 = Repeat("x", 76);
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9";  // man, joiner, woman
  struct Case {
    const char* what;
    std::string text;
    std::string keys;
    std::string row;             // the cursor's row of the window, as the cells read
    int cursorColumn;            // on the screen
    int status;                  // the status line's "Col"
    int placeholderColumn = 0;   // a cell that must hold a reversed "?"
  };
  const Case cases[] = {
      {"before", "a" + wide + "b", "", "a" + wide + "b", 2, 1},
      {"on it", "a" + wide + "b", "^D", "a" + wide + "b", 3, 2},
      {"past it", "a" + wide + "b", "^D^D", "a" + wide + "b", 5, 4},
      {"back over it", "a" + wide + "b", "^D^D^D^S^S", "a" + wide + "b", 3, 2},
      {"emoji", emoji + emoji + "c", "<End>", emoji + emoji + "c", 7, 6},
      {"tab stop after it", wide + "\tb", "<End>", wide + "      b", 11, 10},
      {"down onto its second cell", "abcd\n" + wide + wide2, "^D^X", wide + wide2, 2, 1},
      {"down onto the next one", "abcd\n" + wide + wide2, "^D^D^X", wide + wide2, 4, 3},
      {"down past the end", "abcdefg\n" + wide + wide2, "<End>^X", wide + wide2, 6, 5},
      {"up from a wide one", "abcd\n" + wide + wide2, "^X^D^E", "abcd", 4, 3},
      {"cut by the right edge", "x" + x76 + wide + "z", "", "x" + x76 + "?", 2, 1, 79},
      {"scrolled in whole", "x" + x76 + wide + "z", Repeat("^D", 77), x76 + wide, 78, 78},
      {"a tab at the edge scrolls as before", "x" + x76 + "\tz", Repeat("^D", 77), "x" + x76 + " ", 79, 78},
      {"scrolled to the end", "x" + x76 + wide + "z", "<End>", Repeat("x", 74) + wide + "z ", 79, 81},
      {"cut by the left edge", wide + Repeat("x", 75) + "y", "<End>", "?" + Repeat("x", 75) + "y ", 79, 79, 2},
      {"a zero-width space stays ?", "a\xE2\x80\x8B" "be\xCC\x81", "", "a?be\xCC\x81", 2, 1, 3},
      // A grapheme cluster is one step and the cells of what it joins.
      {"an accent joins its letter", "e\xCC\x81x", "^D", "e\xCC\x81x", 3, 2},
      {"a joined emoji sequence", family + "x", "^D", family + "x", 6, 5},
      {"back over the sequence", family + "x", "^D^S", family + "x", 2, 1},
  };
  for (const Case& c : cases) {
    const TempTree tree;
    const std::string path = tree.File("file.txt", c.text);
    EditorSession session;
    session.keyboard.Keys(c.keys);
    session.keyboard.Then([&] {
      const MemoryDisplay& d = session.display;
      const int row = d.CursorRow();
      EXPECT_EQ(d.RowText(row), "│" + c.row + std::string(78 - CellWidth(c.row), ' ') + "│") << c.what;
      EXPECT_EQ(d.CursorColumn(), c.cursorColumn) << c.what;
      EXPECT_NE(d.Get(d.CursorColumn(), row).ch, kWideTail) << c.what;
      EXPECT_NE(d.RowText(25).find("Col " + std::to_string(c.status) + " "), std::string::npos)
          << c.what << ": " << d.RowText(25);
      if (c.placeholderColumn != 0) {
        EXPECT_EQ(d.Get(c.placeholderColumn, row), (Cell{U'?', 0x70})) << c.what;
      }
    });
    EXPECT_EQ(session.Run(path, "^K^Q"), EditOutcome::kAbandoned) << c.what;
  }
}

// The editor on a file of 60 numbered lines, read from scripted events.
struct WheelSession {
  TempTree tree;
  std::string path = tree.File("file.txt", [] {
    std::string text;
    for (int line = 1; line <= 60; ++line) text += "line " + std::to_string(line) + "\n";
    return text;
  }());
  MemoryDisplay display;
  ScriptedEvents events;
  TextEditor editor{display, events};
};

TEST(TextEditorScreen, AWheelNotchScrollsThreeLinesAndCtrlZStaysALineDown) {
  WheelSession s;
  for (const int notches : {1, 1, -1}) s.events.Add(InputEvent::Wheel(notches, 40, 10));
  s.events.Add(InputEvent::Ctrl('Z'));
  s.events.Type("\x0bQ");  // ^K Q: the text is unchanged
  EXPECT_EQ(s.editor.RunEditor(s.path), EditOutcome::kAbandoned);
  // Down 3 and 3, up 3, and a line down: the window from line 5; the cursor,
  // pulled down to the window's top by the first notches, stays on line 7.
  EXPECT_EQ(s.editor.CursorLine(), 7u);
  EXPECT_EQ(s.events.suspends, 0);
  EXPECT_TRUE(s.events.Empty());
}

TEST(TextEditorScreen, AResizeUnderTheQuestionOfAbandoningLaysItOutAnewWithTheQuestion) {
  TempTree tree;
  const std::string path = tree.File("file.txt", "line 1\n");
  MemoryDisplay display;
  RecordingKeyboard events(display);
  TextEditor editor{display, events};
  events.Type("x\x0bQ");  // a change, then ^K Q asks
  events.Add(InputEvent::Resize());
  events.Type("Y");
  display.SetSize({100, 30});
  EXPECT_EQ(editor.RunEditor(path), EditOutcome::kAbandoned);
  ASSERT_EQ(events.screens.size(), 5u);
  const MemoryDisplay& shown = events.screens[4];  // at the answer
  ASSERT_EQ(shown.GridSize(), (ScreenSize{100, 30}));
  EXPECT_EQ(shown.Get(100, 29).ch, U'┘');
  EXPECT_EQ(shown.RowText(30).rfind(events.screens[3].RowText(25).substr(0, 20), 0), 0u)
      << shown.RowText(30);
}

TEST(TextEditorScreen, AResizeLaysTheEditorOutAnewAtOnce) {
  TempTree tree;
  const std::string path = tree.File("file.txt", "line 1\n");
  MemoryDisplay display;
  RecordingKeyboard events(display);
  TextEditor editor{display, events};
  display.SetSize({100, 30});
  events.Add(InputEvent::Resize());
  events.Type("\x0bQ");
  EXPECT_EQ(editor.RunEditor(path), EditOutcome::kAbandoned);
  // The screen at the first key after the resize fills the new size.
  ASSERT_GE(events.screens.size(), 2u);
  const MemoryDisplay& shown = events.screens[1];
  ASSERT_EQ(shown.GridSize(), (ScreenSize{100, 30}));
  EXPECT_EQ(shown.Get(1, 2).ch, U'┌');
  EXPECT_EQ(shown.Get(100, 2).ch, U'┐');
  EXPECT_EQ(shown.Get(100, 29).ch, U'┘');
  EXPECT_EQ(shown.RowText(3), "│line 1" + std::string(92, ' ') + "│");
}

}  // namespace
}  // namespace sidewise::testing
