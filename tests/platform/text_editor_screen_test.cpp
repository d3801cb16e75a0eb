// What the editor shows: the window, the frame, the status line and the text.

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"
#include "tests/fakes/editor_session.h"

namespace sidewise::testing {
namespace {

// Repeats a text and not a char, because a line-drawing character such as "─" takes three bytes in
// UTF-8.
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
    // Every cell starts as a coloured X, so one that the editor fails to draw or to clear shows
    // up.
    for (int column = 1; column <= 80; ++column) session.display.Put(column, row, Cell{U'X', 0x1F});
  }
  session.keyboard.Keys("^X^X^K^B^D^D^D^D^D^D^K^K");
  // The checks are queued between keys and run inside Run below, while the editor's screen still
  // stands.
  session.keyboard.Then([&] {
    const MemoryDisplay& d = session.display;
    const std::string title = " " + path + " ";
    EXPECT_EQ(d.RowText(1), std::string(80, ' '));
    // Two columns of frame, the title, 77 less its length in dashes and the corner make 80. The
    // length is in bytes, so the path must be ASCII.
    EXPECT_EQ(d.RowText(2), "┌─" + title + Repeat("─", 77 - title.size()) + "┐");
    // "Hello" ends in column 5 and the tab reaches to column 9, hence three blanks.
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

TEST(TextEditorScreen, LongLineScrollsTheWindowSideways) {
  const TempTree tree;
  const std::string line = Repeat("0123456789", 10);
  const std::string path = tree.File("file.txt", line + "\nshort");
  EditorSession session;
  session.keyboard.Keys("<End>");
  session.keyboard.Then([&] {
    // After the 100 digits the cursor is in column 101. The window then shows columns 24 to 101:
    // 77 digits and the blank under the cursor, which stands at 101 - 23 + 1 = 79.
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
  // The check runs between ^K and ^Q, while the prefix still waits for its second key; the ^Q
  // queued afterwards completes the command that quits.
  session.keyboard.Keys("^V^K");
  session.keyboard.Then([&] {
    const std::string row = session.display.RowText(25);
    EXPECT_EQ(row.substr(0, 4), " ^K ");
    EXPECT_EQ(row.substr(47, 23), "Line 1 Col 1  Overwrite");
  });
  session.keyboard.Keys("^Q");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
}

}  // namespace
}  // namespace sidewise::testing
