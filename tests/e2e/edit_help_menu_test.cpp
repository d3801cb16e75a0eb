// Journeys through the editor, the options menu and the help pages in a real
// terminal: files checked on disk, rows and the status area read back.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

struct TwoSides {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
};

// Every cell's character and attribute.
struct Shot {
  std::vector<std::string> rows;
  std::vector<std::uint8_t> attrs;
  friend bool operator==(const Shot&, const Shot&) = default;
};

// The free bytes of row 25 are left out: other programs change them at any time.
Shot Take(const PtyTerm& term) {
  Shot shot;
  for (int row = 1; row <= 25; ++row) {
    std::string text = term.Text(row);
    if (row == 25) {
      text.replace(46, 12, 12, '#');
      text.replace(6, 12, 12, '#');
    }
    shot.rows.push_back(text);
    for (int column = 1; column <= 80; ++column) shot.attrs.push_back(term.CellAttr(column, row));
  }
  return shot;
}

// The characters of cells, each outside ASCII as "?".
std::string Cells(const PtyTerm& term, int column, int row, int count) {
  std::string out;
  for (int c = column; c < column + count; ++c) {
    const char32_t ch = term.CellChar(c, row);
    out += ch < 0x80 ? static_cast<char>(ch) : '?';
  }
  return out;
}

bool AttrRun(const PtyTerm& term, int column, int row, int count, std::uint8_t attr) {
  for (int c = column; c < column + count; ++c) {
    if (term.CellAttr(c, row) != attr) return false;
  }
  return true;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The 39 cells of an entry's row: name, date and time of the last write in
// local time to the second, size right-aligned in 8.
std::string ExpectedRow(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0);
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%m/%d/%y %H:%M:%S", &local);
  std::string name = fs::path(path).filename().string();
  name.resize(12, ' ');
  std::string size = std::to_string(info.st_size);
  size.insert(0, 8 - size.size(), ' ');
  return name + " " + stamp + " " + size;
}

void WaitForFrame(PtyTerm& term) {
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(1).find("SIDEWISE") != std::string::npos; }))
      << term.Screen();
  term.Settle();
}

void SetBar(PtyTerm& term) {
  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();
  term.Settle();
}

void WaitForEditor(PtyTerm& term) {
  ASSERT_TRUE(term.WaitFor([&] {
    return term.Text(25).find("^K^D quit and save") != std::string::npos;
  })) << term.Screen();
  term.Settle();
}

// Where two shots first differ, for failure messages.
std::string Difference(const Shot& a, const Shot& b) {
  for (std::size_t row = 0; row < a.rows.size(); ++row) {
    if (a.rows[row] != b.rows[row]) {
      return "row " + std::to_string(row + 1) + ": \"" + a.rows[row] + "\" against \"" +
             b.rows[row] + "\"";
    }
  }
  for (std::size_t i = 0; i < a.attrs.size(); ++i) {
    if (a.attrs[i] != b.attrs[i]) {
      return "attribute at column " + std::to_string(i % 80 + 1) + " row " +
             std::to_string(i / 80 + 1) + ": " + std::to_string(a.attrs[i]) + " against " +
             std::to_string(b.attrs[i]);
    }
  }
  return "";
}

void WaitForScreen(PtyTerm& term, const Shot& shot) {
  EXPECT_TRUE(term.WaitFor([&] { return Take(term) == shot; }))
      << Difference(Take(term), shot) << "\n"
      << term.Screen();
}

// Moves the bar down to a row of the left column.
void BarDown(PtyTerm& term, int row) {
  for (int r = 6; r < row; ++r) term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 1, row, 39, 0x79); })) << term.Screen();
  term.Settle();
}

TEST(EditJourney, SavedEditChangesTheFileItsRowAndBytesUsed) {
  TwoSides sides;
  const std::string file = sides.tree.File("left/a.txt", "hello\n");
  fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(24 * 400));
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForFrame(term);
  ASSERT_EQ(Cells(term, 1, 8, 39), ExpectedRow(file));
  ASSERT_EQ(Cells(term, 7, 24, 12), "           6");
  SetBar(term);
  BarDown(term, 8);  // below "." and ".."

  term.Char('E');
  WaitForEditor(term);
  term.Type("XYZ");
  term.SendBytes("\x0b\x04");  // ^K^D
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 7, 24, 12) == "           9"; }))
      << term.Screen();
  term.Settle();
  EXPECT_EQ(Contents(file), "XYZhello\n");
  EXPECT_EQ(Cells(term, 1, 8, 39), ExpectedRow(file));
  EXPECT_TRUE(AttrRun(term, 1, 8, 39, 0x79)) << "the bar stays on the row";
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(EditJourney, QuitWithoutSavingLeavesFileAndScreenExactlyAsBefore) {
  TwoSides sides;
  const std::string file = sides.tree.File("left/a.txt", "hello\n");
  sides.tree.File("right/a.txt", "other\n");
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForFrame(term);
  SetBar(term);
  BarDown(term, 8);
  const Shot before = Take(term);

  term.Char('e');
  WaitForEditor(term);
  term.Type("changed");
  term.SendBytes("\x0b\x11");  // ^K^Q, then the editor asks whether to abandon the changes
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(25).find("Abandon") != std::string::npos; }))
      << term.Screen();
  term.Char('Y');
  WaitForScreen(term, before);
  EXPECT_EQ(Contents(file), "hello\n");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// The main screen with the bar on the first file of the left side (below "."
// and ".."), as it stands before the editor opens.
Shot BarOnFirstFile(PtyTerm& term) {
  WaitForFrame(term);
  SetBar(term);
  BarDown(term, 8);
  return Take(term);
}

// The window row of the editor: its edges and 78 columns of text.
std::string EditorRow(const std::string& text) {
  return "│" + text + std::string(78 - text.size(), ' ') + "│";
}

TEST(EditJourney, LinesSplitAndDeletedRedrawTheWindowAndUndoPutsThemBack) {
  TwoSides sides;
  std::string text;
  for (int line = 1; line <= 30; ++line) text += "line " + std::to_string(line) + "\n";
  const std::string file = sides.tree.File("left/a.txt", text);
  PtyTerm term({.args = {sides.left, sides.right}});
  const Shot before = BarOnFirstFile(term);
  term.Char('E');
  WaitForEditor(term);
  ASSERT_EQ(term.Text(3), EditorRow("line 1"));

  auto expectWindow = [&](const std::string& first, const std::string& second,
                          const std::string& last) {
    ASSERT_TRUE(term.WaitShown([&] {
      return term.Text(3) == EditorRow(first) && term.Text(4) == EditorRow(second) &&
             term.Text(23) == EditorRow(last);
    })) << term.Screen();
  };
  term.SendBytes("\x19");  // ^Y: every row below moves up
  expectWindow("line 2", "line 3", "line 22");
  term.SendBytes("\x0e");  // ^N: every row below moves down
  expectWindow("", "line 2", "line 21");
  term.SendBytes("\x15");  // ^U
  expectWindow("line 2", "line 3", "line 22");
  term.SendBytes("\x15");
  expectWindow("line 1", "line 2", "line 21");
  term.SendBytes("\x15");
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(25).find(" Nothing to undo ") == 0; }))
      << term.Screen();
  // Every change taken back: ^K^Q leaves without a question.
  term.SendBytes("\x0b\x11");
  WaitForScreen(term, before);
  EXPECT_EQ(Contents(file), text);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(EditJourney, CharactersOfTwoColumnsAreShownWholeMovedOverAndSavedByteForByte) {
  TwoSides sides;
  const std::string zhong = "\xE4\xB8\xAD";  // U+4E2D, two columns
  const std::string wen = "\xE6\x96\x87";    // U+6587
  const std::string file =
      sides.tree.File("left/a.txt", zhong + wen + "ab\n\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\n");
  PtyTerm term({.args = {sides.left, sides.right}});
  BarOnFirstFile(term);
  term.Char('E');
  WaitForEditor(term);
  EXPECT_EQ(term.CellChar(2, 3), U'\u4E2D');
  EXPECT_EQ(term.CellChar(4, 3), U'\u6587');
  EXPECT_EQ(Cells(term, 6, 3, 3), "ab ");
  EXPECT_EQ(term.CellChar(2, 4), U'\u4E00');
  EXPECT_EQ(term.CellChar(6, 4), U'\u4E09');
  EXPECT_EQ(term.CursorPosition(), (std::pair{2, 3}));

  // The cursor steps over whole characters, two cells each; "Col" counts cells.
  auto expectCursor = [&](int column, int row, const std::string& status) {
    ASSERT_TRUE(term.WaitShown([&] {
      return term.CursorPosition() == std::pair{column, row} &&
             term.Text(25).find(status) != std::string::npos;
    })) << column << "," << row << " " << status << "\n" << term.Screen();
  };
  term.SendBytes("\x04\x04");  // ^D^D: past both characters
  expectCursor(6, 3, "Line 1 Col 5 ");
  term.Type("X");
  expectCursor(7, 3, "Line 1 Col 6 ");
  EXPECT_EQ(Cells(term, 6, 3, 3), "Xab");
  term.SendBytes("\x18");  // ^X: column 5 is the second cell of the third character below
  expectCursor(6, 4, "Line 2 Col 5 ");
  term.Type("\xE4\xB8\xAD");  // a wide character typed
  expectCursor(8, 4, "Line 2 Col 7 ");
  EXPECT_EQ(term.CellChar(6, 4), U'\u4E2D');
  EXPECT_EQ(term.CellChar(8, 4), U'\u4E09');
  term.SendBytes("\x07\x13");  // ^G deletes the character under the cursor, ^S steps back
  expectCursor(6, 4, "Line 2 Col 5 ");
  EXPECT_EQ(Cells(term, 8, 4, 2), "  ");

  term.SendBytes("\x0b\x04");  // ^K^D
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(25).find("^K^D") == std::string::npos; }))
      << term.Screen();
  term.Settle();
  EXPECT_EQ(Contents(file), zhong + wen + "Xab\n\xE4\xB8\x80\xE4\xBA\x8C" + zhong + "\n");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// The kibibytes of memory of this host.
std::uintmax_t MemTotalKib() {
  std::ifstream info("/proc/meminfo");
  std::string word;
  std::uintmax_t kib = 0;
  while (info >> word && word != "MemTotal:") {
  }
  info >> kib;
  return kib;
}

TEST(EditJourney, AFileTheEditorCannotLoadIsRefusedAndTheSessionGoesOn) {
  struct Case {
    const char* name;
    const char* message;
    bool asNobody;
  };
  for (const Case c : {Case{"huge.txt", "FILE TOO LARGE TO EDIT", false},
                       Case{"secret.txt", "FILE ACCESS DENIED", true}}) {
    SCOPED_TRACE(c.name);
    // Needs root to give the file away, and setpriv to run the program as nobody.
    if (c.asNobody && (geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))) continue;
    TwoSides sides;
    const std::string file = sides.tree.File(std::string("left/") + c.name, "text\n");
    PtyOptions options{.args = {sides.left, sides.right}};
    if (c.asNobody) {
      // The program runs as nobody; the file stays root's alone.
      ASSERT_EQ(chmod(file.c_str(), 0600), 0);
      for (const std::string& directory : {sides.tree.Path(), sides.left, sides.right}) {
        ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
      }
      options.binary = "/usr/bin/setpriv";
      options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", SIDEWISE_BINARY,
                      sides.left, sides.right};
    } else {
      // Twice the memory of the host, sparse: no room taken on the disk.
      std::error_code error;
      fs::resize_file(file, MemTotalKib() * 2048, error);
      if (error) {
        ADD_FAILURE() << "no sparse file that large: " << error.message();
        continue;
      }
    }
    PtyTerm term(options);
    const Shot before = BarOnFirstFile(term);
    term.Char('E');
    ASSERT_TRUE(term.WaitShown([&] { return term.Text(22).find(c.message) != std::string::npos; }))
        << term.Screen();
    EXPECT_NE(term.Text(21).find("ERROR"), std::string::npos);
    term.Char(' ');
    WaitForScreen(term, before);
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
}

void OpenMenu(PtyTerm& term) {
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 5, 21, 8) == "MENU OFF"; })) << term.Screen();
  term.Settle();
}

void Right(PtyTerm& term, int times) {
  for (int i = 0; i < times; ++i) term.Key(VTERM_KEY_RIGHT);
}

TEST(MenuJourney, EachItemOnceWithKeysAndTheMouse) {
  TwoSides sides;
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    sides.tree.File(std::string("left/") + name, name);
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForFrame(term);
  SetBar(term);
  BarDown(term, 8);
  const Shot before = Take(term);

  // MENU OFF: nothing changes.
  OpenMenu(term);
  term.Key(VTERM_KEY_ENTER);
  WaitForScreen(term, before);

  // DELETE, answered NO.
  OpenMenu(term);
  Right(term, 1);
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(22).find("DELETE FILE?") != std::string::npos; }))
      << term.Screen();
  term.Char('n');
  WaitForScreen(term, before);
  EXPECT_TRUE(fs::exists(sides.left + "/a.txt"));

  // EDIT, left at once.
  OpenMenu(term);
  Right(term, 2);
  term.Key(VTERM_KEY_ENTER);
  WaitForEditor(term);
  term.SendBytes("\x0b\x11");
  WaitForScreen(term, before);

  // COPY, by a click on its label.
  OpenMenu(term);
  term.MouseMove(46, 21);
  ASSERT_TRUE(term.WaitFor([&] { return AttrRun(term, 44, 21, 6, 0x79); })) << term.Screen();
  term.MouseButton(1, true);
  term.MouseButton(1, false);
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 42, 8, 12) == "a.txt       "; }))
      << term.Screen();
  EXPECT_EQ(Contents(sides.right + "/a.txt"), "a.txt");
  term.MouseMove(70, 23);  // off the menu and the list area, where the bar would follow it

  // MOVE of b.txt on row 9.
  term.Key(VTERM_KEY_DOWN);
  OpenMenu(term);
  Right(term, 4);
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 42, 9, 12) == "b.txt       "; }))
      << term.Screen();
  term.Settle();
  EXPECT_FALSE(fs::exists(sides.left + "/b.txt"));
  EXPECT_EQ(Contents(sides.right + "/b.txt"), "b.txt");

  // RENAME of a.txt on row 8, reached by wrapping left from MENU OFF.
  term.Key(VTERM_KEY_UP);
  OpenMenu(term);
  term.Key(VTERM_KEY_LEFT);
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(22).find("RENAME FILE?") != std::string::npos; }))
      << term.Screen();
  term.Char('y');
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(9).find("RENAME FILE") != std::string::npos; }))
      << term.Screen();
  term.Type("z.txt");
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitFor([&] { return fs::exists(sides.left + "/z.txt"); })) << term.Screen();
  EXPECT_FALSE(fs::exists(sides.left + "/a.txt"));

  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(HelpJourney, F1ShowsFivePagesAndEscRestoresTheScreen) {
  TwoSides sides;
  sides.tree.File("left/a.txt", "a");
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForFrame(term);
  SetBar(term);
  const Shot before = Take(term);

  const std::vector<std::pair<std::string, std::string>> pages = {
      {"PRESS PAGE DOWN KEY FOR NEXT PAGE; ESC KEY TO QUIT",
       "DEL, P         -  Display Print Menu"},
      {"PRESS PAGE UP KEY / PAGE DOWN KEY; ESC KEY TO QUIT",
       "ESC            -  Leave Current Screen or Menu"},
      // The last fixed page leads on to the keys it does not name.
      {"PRESS PAGE UP KEY / PAGE DOWN KEY; ESC KEY TO QUIT",
       "E              -  Edit Currently Selected File"},
      {"PRESS PAGE UP KEY / PAGE DOWN KEY; ESC KEY TO QUIT",
       "F2             -  Display The Settings Screen"},
      {"PRESS PAGE UP KEY FOR PREVIOUS PAGE; ESC TO QUIT",
       "A              -  Take In Every Rep"},
  };
  auto expectPage = [&](std::size_t page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    ASSERT_TRUE(term.WaitFor([&] {
      return term.Text(24).find(pages[page].first) != std::string::npos;
    })) << term.Screen();
    term.Settle();
    EXPECT_EQ(Cells(term, 35, 3, 11), "HELP SCREEN");
    EXPECT_TRUE(AttrRun(term, 35, 3, 11, 0x07));
    EXPECT_EQ(Cells(term, 3, 5, static_cast<int>(pages[page].second.size())), pages[page].second);
    EXPECT_TRUE(AttrRun(term, 3, 5, static_cast<int>(pages[page].second.size()), 0x60));
    EXPECT_EQ(term.CellChar(1, 1), U'┌');
    EXPECT_EQ(term.CellAttr(1, 1), 0x07);
  };
  term.FunctionKey(1);
  expectPage(0);
  term.Key(VTERM_KEY_PAGEDOWN);
  expectPage(1);
  term.Key(VTERM_KEY_PAGEDOWN);
  expectPage(2);
  term.Key(VTERM_KEY_PAGEDOWN);
  expectPage(3);
  term.Key(VTERM_KEY_PAGEDOWN);
  expectPage(4);
  term.Key(VTERM_KEY_PAGEDOWN);
  expectPage(4);
  term.Key(VTERM_KEY_PAGEUP);
  expectPage(3);
  term.Key(VTERM_KEY_ESCAPE);
  WaitForScreen(term, before);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
