// F3 and "X": the difference view of the pair under the bar, as the user sees
// it, and the save of changes taken across with "U" taking it back.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/read_sides.h"
#include "platform/utf8.h"
#include "screen/status_area.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/temp_tree.h"
#include "tests/fakes/test_keys.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {
namespace {

// Reads in binary so that line ends come back as they are on disk. A file that cannot be opened
// gives an empty string, so a comparison with the expected text fails instead of stopping the run.
[[maybe_unused]] std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Two sides in a temporary tree with the pair "f.txt" (or as named), in a
// program of the size, the bar on the pair's row.
struct DiffRun {
  // The order matters: the keyboard records from the program's display, the platform is made with
  // that keyboard, and state is a reference into the program. Each has to exist before the next is
  // built.
  TempTree tree;
  TestProgram program;
  RecordingKeyboard keys{program.display};
  Platform platform = program.PlatformWith(keys);
  ProgramState& state = program.state;

  DiffRun(const std::string& left, const std::string& right, ScreenSize size = {80, 25},
          const std::string& name = "f.txt") {
    tree.File("left/" + name, left);
    tree.File("right/" + name, right);
    // A file with no partner on the right, for the test of keys that need a pair.
    tree.File("left/alone.txt", "x");
    Open(size, name);
  }
  // Lists both directories anew and can be called again after a test has changed the tree. Pair
  // has to come before BarOn, which searches the paired rows, and the drawing comes last so that
  // it shows the bar.
  void Open(ScreenSize size, const std::string& name) {
    UseScreenSize(program, size.columns, size.rows);
    state.left.path = tree.Path() + "/left/*.*";
    state.right.path = tree.Path() + "/right/*.*";
    ReadSides(state, platform);
    state.comparison.Pair();
    ShowCounts(state, platform);
    BarOn(name);
    RenderMainScreen(state);
  }
  // Looks at left names only. If no row matches, the cursor stays where it was; if several do, the
  // last one wins.
  void BarOn(const std::string& name) {
    state.view.barOn = true;
    state.view.side = Side::kLeft;
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
      const PairedRow row = state.rows[i];
      // A row with only a right entry has no left index, so that is checked before the list is
      // looked into.
      if (row.left != kNoEntry && state.left[row.left].name == name) state.view.cursor = i;
    }
  }
  std::string LeftPath(const std::string& name = "f.txt") const { return tree.Path("left/" + name); }
  std::string RightPath(const std::string& name = "f.txt") const {
    return tree.Path("right/" + name);
  }
  // Presses the key on the main screen after scripting the keys that the view reads.
  void Press(const InputEvent& key, const std::vector<InputEvent>& inView) {
    // HandleKey returns only after the view is closed, so the view's keys are queued beforehand. A
    // key left over means that the view closed too early, and the Empty check reports it.
    for (const InputEvent& event : inView) keys.Add(event);
    HandleKey(state, platform, key);
    EXPECT_TRUE(keys.Empty());
  }
  // The screen at the n-th key the view read.
  [[nodiscard]] const MemoryDisplay& Seen(std::size_t read) const { return keys.screens.at(read); }
};

// One expected row of the view: each side's line number (0: the blank band)
// and text, and whether the row is a change.
struct Line {
  int leftNumber;
  std::string left;
  int rightNumber;
  std::string right;
  bool changed;
};

// A half as the view shows it: the number right-aligned in `digits` cells,
// a blank, the text, blanks to the half's width.
std::string HalfText(int number, const std::string& text, std::size_t digits, std::size_t width) {
  if (number == 0) return std::string(width, ' ');
  std::string shown = std::to_string(number);
  shown.insert(0, digits - shown.size(), ' ');
  shown += " " + text;
  return shown + std::string(width - CellWidth(shown), ' ');
}

// The divider takes one column and the right half gets the odd one: 80 columns split into 39, 1
// and 40, and 160 into 79, 1 and 80.
std::string RowText(const Line& line, ScreenSize size, std::size_t digits) {
  const auto half = static_cast<std::size_t>((size.columns - 1) / 2);
  return HalfText(line.leftNumber, line.left, digits, half) + "\xe2\x94\x82" +
         HalfText(line.rightNumber, line.right, digits,
                  static_cast<std::size_t>(size.columns) - half - 1);
}

// One pair of files with the heading expected after the name and the rows expected from the top of
// the window.
struct ViewCase {
  const char* name;
  std::string left;
  std::string right;
  bool ignoreBlanks;  // W pressed first
  std::string head;
  std::vector<Line> rows;
};

TEST(DiffCommand, ShowsEachKindOfPairCellForCellAtBothSizes) {
  // A changed line counts once as added and once as removed. A tab is filled up to the next
  // multiple of 8 cells, so "a", tab, "b" shows 7 blanks between. A moved line is a removal in one
  // place and an addition in the other, hence 2 changes. A missing last line end makes the line a
  // change though both texts look alike, and so do two invalid bytes that are both shown as "?".
  const std::vector<ViewCase> cases = {
      {"one changed line", "a\tb\nsame\n", "a\tB\nsame\n", false,
       "1 change, 1 line added, 1 removed",
       {{1, "a       b", 1, "a       B", true}, {2, "same", 2, "same", false}}},
      {"an insertion at the start", "b\n", "a\nb\n", false, "1 change, 1 line added, 0 removed",
       {{0, "", 1, "a", true}, {1, "b", 2, "b", false}}},
      {"a deletion at the end", "a\nb\n", "a\n", false, "1 change, 0 lines added, 1 removed",
       {{1, "a", 1, "a", false}, {2, "b", 0, "", true}}},
      {"moved blocks", "x\na\nb\n", "a\nb\nx\n", false, "2 changes, 1 line added, 1 removed",
       {{1, "x", 0, "", true}, {2, "a", 1, "a", false}, {3, "b", 2, "b", false},
        {0, "", 3, "x", true}}},
      {"only blanks", "a  b\n", "a b\n", true, "differ only in blanks", {{1, "a  b", 1, "a b", false}}},
      {"only line ends", "a\r\nb\r\n", "a\nb\n", false, "differ only in line ends",
       {{1, "a", 1, "a", false}, {2, "b", 2, "b", false}}},
      {"no last line end", "a\nb", "a\nb\n", false, "1 change, 1 line added, 1 removed",
       {{1, "a", 1, "a", false}, {2, "b", 2, "b", true}}},
      {"an empty file", "", "one\ntwo\n", false, "1 change, 2 lines added, 0 removed",
       {{0, "", 1, "one", true}, {0, "", 2, "two", true}}},
      {"invalid UTF-8", "bad \xff byte\n", "bad \xfe byte\n", false,
       "1 change, 1 line added, 1 removed", {{1, "bad ? byte", 1, "bad ? byte", true}}},
      {"a wide-character line", "\xe4\xb8\xad\xe6\x96\x87 a\n", "\xe4\xb8\xad\xe6\x96\x87 b\n",
       false, "1 change, 1 line added, 1 removed",
       {{1, "\xe4\xb8\xad\xe6\x96\x87 a", 1, "\xe4\xb8\xad\xe6\x96\x87 b", true}}},
  };
  for (const ScreenSize size : {ScreenSize{80, 25}, ScreenSize{160, 50}}) {
    for (const ViewCase& each : cases) {
      SCOPED_TRACE(std::string(each.name) + " at " + std::to_string(size.columns));
      DiffRun run(each.left, each.right, size);
      std::vector<InputEvent> keys;
      if (each.ignoreBlanks) keys.push_back(InputEvent::Character('W'));
      keys.push_back(key::kEsc);
      run.Press(key::kF3, keys);
      // The last key read is Esc, so this is the screen just before the view closes: after W has
      // acted where it was pressed, else the view as it opened.
      const MemoryDisplay& seen = run.Seen(keys.size() - 1);
      const ColourScheme& colours = run.state.colours;
      const std::string head = " f.txt: " + each.head;
      // The whole row is compared, blanks included, so that nothing from an earlier drawing may
      // remain behind the heading.
      EXPECT_EQ(seen.RowText(1), head + std::string(static_cast<std::size_t>(size.columns) - head.size(), ' '));
      // The first change is the current one: its line numbers stand out.
      bool pastFirstChange = false;
      for (std::size_t i = 0; i < each.rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const Line& line = each.rows[i];
        // The first change ends at the first unchanged row after a changed one. In the moved
        // blocks row 1 is the current change, rows 2 and 3 are not changed, and the change in row
        // 4 has its number in the normal colour again.
        if (i > 0 && each.rows[i - 1].changed && !line.changed) pastFirstChange = true;
        const std::uint8_t numberAttr =
            line.changed && !pastFirstChange ? colours.barAttr : colours.normalAttr;
        // The heading is on row 1 and the two paths on row 2, so the texts start on row 3.
        const int row = 3 + static_cast<int>(i);
        EXPECT_EQ(seen.RowText(row), RowText(line, size, 1));
        const int half = (size.columns - 1) / 2;
        // The first cell of each text: the normal colour, the unlike colour, or the band.
        const std::uint8_t textAttr = line.changed ? colours.unlikeAttr : colours.normalAttr;
        // With one digit the number is in the first cell of its half: column 1, and half + 2
        // behind the divider. The text starts two cells further on, at 3 and half + 4.
        EXPECT_EQ(seen.Get(1, row).attr, line.leftNumber == 0 ? colours.listAttr : numberAttr);
        EXPECT_EQ(seen.Get(half + 2, row).attr,
                  line.rightNumber == 0 ? colours.listAttr : numberAttr);
        if (line.leftNumber != 0 && !line.left.empty()) {
          EXPECT_EQ(seen.Get(3, row).attr, textAttr);
        }
        if (line.rightNumber != 0) {
          EXPECT_EQ(seen.Get(half + 4, row).attr, textAttr);
        }
      }
      // Below the last line both halves are blank and only the divider goes on.
      EXPECT_EQ(seen.RowText(3 + static_cast<int>(each.rows.size())), RowText({0, "", 0, "", false}, size, 1));
    }
  }
}

// The cells of a row from `from` to `to`: "^" marked as changed within the
// line, "r" a "?" standing in for a byte in that mark reversed (as the editor
// shows it), "u" one in the changed line's colour reversed, else a blank.
std::string MarkedCells(const MemoryDisplay& seen, int row, int from, int to, std::uint8_t mark,
                        std::uint8_t unlike = 0) {
  // Swaps the two halves of the attribute byte, so 0x1F becomes 0xF1.
  const auto reversed = [](std::uint8_t attr) {
    return static_cast<std::uint8_t>(((attr & 0x0F) << 4) | ((attr >> 4) & 0x0F));
  };
  std::string marked;
  for (int column = from; column <= to; ++column) {
    const std::uint8_t attr = seen.Get(column, row).attr;
    // The plain mark is tested first, then its reversed form, then the reversed line colour; a
    // cell that fits none of them becomes a blank, the changed line's ordinary colour included.
    marked += attr == mark ? '^' : attr == reversed(mark) ? 'r' : attr == reversed(unlike) ? 'u' : ' ';
  }
  return marked;
}

TEST(DiffCommand, MarksTheChangedCharactersOfAChangedLine) {
  struct MarkCase {
    const char* name;
    std::string left;
    std::string right;
    std::string leftMarks;  // under the text of each side, from its first cell
    std::string rightMarks;
  };
  // Marks are counted in shown cells, not bytes. The accents differ in their second byte only, yet
  // the one cell of the letter is marked; the wide character has both its cells marked; the letter
  // after a tab is marked in the ninth cell. The word put in marks 6 cells on the right, "there"
  // and its blank, and none on the left. The control character is equal on both sides, so it has
  // the line's colour and not the mark.
  const std::vector<MarkCase> cases = {
      {"a word put in", "hello world\n", "hello there world\n", "      ", "      ^^^^^^     "},
      {"an accent", "caf\xc3\xa9!\n", "caf\xc3\xa8!\n", "   ^ ", "   ^ "},
      {"after a tab", "\tx\n", "\ty\n", "        ^", "        ^"},
      {"a wide character", "a\xe4\xb8\xad" "b\n", "a\xe6\x96\x87" "b\n", " ^^ ", " ^^ "},
      {"an invalid byte", "a\xff" "b\n", "a\xfe" "b\n", " r ", " r "},
      {"a control beside the change", "\x01" "ab\n", "\x01" "aB\n", "u ^", "u ^"},
  };
  for (const MarkCase& each : cases) {
    SCOPED_TRACE(each.name);
    DiffRun run(each.left, each.right);
    run.Press(key::kF3, {key::kEsc});
    const MemoryDisplay& seen = run.Seen(0);
    const std::uint8_t mark = run.state.colours.barAttr;
    // One cell for the number and one blank come before the text: column 3 on the left, and 39 + 1
    // + 3 = 43 on the right.
    const int leftText = 3;
    const int rightText = 39 + 4;
    EXPECT_EQ(MarkedCells(seen, 3, leftText, leftText + static_cast<int>(each.leftMarks.size()) - 1, mark,
                          run.state.colours.unlikeAttr),
              each.leftMarks);
    EXPECT_EQ(MarkedCells(seen, 3, rightText, rightText + static_cast<int>(each.rightMarks.size()) - 1, mark,
                          run.state.colours.unlikeAttr),
              each.rightMarks);
  }
}

// A text of `lines` numbered lines with the lines of `changed` (from 1) changed on the right.
std::pair<std::string, std::string> Lines(int lines, const std::vector<int>& changed) {
  std::string left;
  std::string right;
  for (int line = 1; line <= lines; ++line) {
    left += "line " + std::to_string(line) + "\n";
    const bool change = std::find(changed.begin(), changed.end(), line) != changed.end();
    right += (change ? "LINE " : "line ") + std::to_string(line) + "\n";
  }
  return {left, right};
}

TEST(DiffCommand, NAndBGoThroughEveryChangeAndSaySo) {
  // The three changes lie far enough apart that each needs its own window, and the last is near
  // the end of the text.
  const auto [left, right] = Lines(200, {10, 90, 180});
  DiffRun run(left, right);
  const InputEvent n = InputEvent::Character('n');
  const InputEvent b = InputEvent::Character('B');
  // N is pressed once more than there are changes ahead, and B likewise going back, so the last
  // press each way must leave the window where it is.
  run.Press(key::kF3, {n, n, n, b, b, b, key::kEsc});
  // The detail row and the line at the window's third row, at each key read.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"change 1 of 3", " 10"}, {"change 2 of 3", " 90"}, {"change 3 of 3", "180"},
      {"no change after this one", "180"}, {"change 2 of 3", " 90"}, {"change 1 of 3", " 10"},
      {"no change before this one", " 10"},
  };
  ASSERT_EQ(run.keys.screens.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    const MemoryDisplay& seen = run.Seen(i);
    // The blank put before the expected words is the row's margin, hence one more character in the
    // cut.
    EXPECT_EQ(seen.RowText(24).substr(0, expected[i].first.size() + 1), " " + expected[i].first);
    EXPECT_EQ(seen.RowText(5).substr(0, 3), expected[i].second);
  }
}

TEST(DiffCommand, EndAndPgDnStopAtTheLastWindowAndHomeGoesBack) {
  const auto [left, right] = Lines(100, {50});
  DiffRun run(left, right);
  run.Press(key::kF3, {key::kEnd, key::kPgDn, key::kHome, key::kRight, key::kEsc});
  EXPECT_EQ(run.Seen(1).RowText(23).substr(0, 10), "100 line 1");
  EXPECT_EQ(run.Seen(2).RowText(23).substr(0, 10), "100 line 1");
  EXPECT_EQ(run.Seen(3).RowText(3).substr(0, 10), "  1 line 1");
  // Right scrolls the texts by 8 cells ("line 1" goes off); the numbers stay.
  EXPECT_EQ(run.Seen(4).RowText(3).substr(0, 12), "  1         ");
}

// Asks the system's own cmp, so that the view is measured against a separate judge. The result is
// what cmp prints on its standard output: nothing for equal files, and nothing if the command
// could not be started.
std::string CmpSays(const std::string& left, const std::string& right) {
  const std::string command = "cmp '" + left + "' '" + right + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string said;
  char buffer[256];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  if (pipe != nullptr) pclose(pipe);
  return said;
}

TEST(DiffCommand, ABinaryPairOpensInHexAtTheFirstDifferenceThatCmpFinds) {
  std::string left(5000, '\0');
  // The pattern runs through all byte values, zero included, which makes the pair binary; the
  // three letters put in below differ from the bytes they replace.
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<char>(i * 7);
  std::string right = left;
  right[1234] = 'X';
  right[1235] = 'Y';
  right[4000] = 'Z';
  // The longer right file gives the third difference: bytes 1234 and 1235 are one run, 4000 is the
  // second, and the tail starts at 5000. Shown positions count from 1, so they read 1,235 and
  // 4,001 and 5,001.
  right += "tail";
  DiffRun run(left, right);
  // Two presses go on to the second and third difference; the third press finds no more.
  run.Press(key::kF3, {InputEvent::Character('N'), InputEvent::Character('N'),
                       InputEvent::Character('N'), key::kEsc});
  // "... differ: byte 1235, line 1" (cmp counts from 1).
  const std::string cmp = CmpSays(run.LeftPath(), run.RightPath());
  const std::size_t at = cmp.find("byte ");
  ASSERT_NE(at, std::string::npos) << cmp;
  // Takes the digits between "byte " and the comma after them; the 5 is the length of "byte ". The
  // check before this is needed, as without a match the position could not be used.
  const std::string byte = cmp.substr(at + 5, cmp.find(',', at) - at - 5);
  EXPECT_EQ(byte, "1235");
  const MemoryDisplay& first = run.Seen(0);
  EXPECT_EQ(first.RowText(1).substr(0, 46), " f.txt: binary, first difference at byte 1,235");
  EXPECT_EQ(first.RowText(24).substr(0, 38), " difference 1 of 3 at byte 1,235      ");
  // 8 bytes a row at 80 columns: the run's row two rows below the top.
  const std::size_t row = 1234 / 8;
  char offset[16];
  // Byte 1234 is in row 154, which starts at byte 1232, so the offset reads 000004D0.
  std::snprintf(offset, sizeof offset, "%08zX", row * 8);
  EXPECT_EQ(first.RowText(5).substr(0, 8), offset);
  // The differing bytes are marked on both sides; byte 1234 is the row's third.
  const ColourScheme& colours = run.state.colours;
  // Eight digits and a blank come before the first byte, at column 10, and each byte takes 3
  // cells. Byte 1234 is 2 after the row's start, so column 16; column 13 is byte 1233, which is
  // the same on both sides.
  const int leftHex = 10 + 2 * 3;
  EXPECT_EQ(first.Get(leftHex, 5).attr, colours.unlikeAttr);
  EXPECT_EQ(first.Get(leftHex - 3, 5).attr, colours.normalAttr);
  EXPECT_EQ(run.Seen(1).RowText(24).substr(0, 32), " difference 2 of 3 at byte 4,001");
  EXPECT_EQ(run.Seen(2).RowText(24).substr(0, 32), " difference 3 of 3 at byte 5,001");
  EXPECT_EQ(run.Seen(3).RowText(24).substr(0, 25), " no change after this one");
}

TEST(DiffCommand, OnALoneFileOrADirectoryTheKeySaysWhyItCannot) {
  // A file without a partner, a directory that exists on both sides, and the row that leads up:
  // three ways for a row not to be a pair of files.
  for (const std::string name : {"alone.txt", "sub", ".."}) {
    SCOPED_TRACE(name);
    DiffRun run("a\n", "b\n");
    run.tree.File("left/sub/x", "x");
    run.tree.File("right/sub/x", "x");
    // The constructor listed the sides before "sub" was made, so they are read again here;
    // otherwise BarOn would not find it.
    run.Open({80, 25}, "f.txt");
    run.BarOn(name);
    const std::size_t cursor = run.state.view.cursor;
    run.Press(InputEvent::Character('x'), {});
    EXPECT_EQ(run.state.view.detail, "NOT A PAIR OF FILES");
    EXPECT_EQ(run.state.view.cursor, cursor);
    // No screen was recorded, so no view came up to read a key: the reason is given on the main
    // screen and the bar stays.
    EXPECT_TRUE(run.keys.screens.empty());
  }
}

TEST(DiffCommand, EscWithNothingTakenGoesBackWithTheBarWhereItWasAndWritesNothing) {
  DiffRun run("a\n", "b\n");
  const std::size_t cursor = run.state.view.cursor;
  // The change is taken and then taken back, so nothing is left to save and Esc must close without
  // a question. A question would have needed one more key than is queued.
  run.Press(key::kF3, {InputEvent::Character('>'), InputEvent::Ctrl('U'), key::kEsc});
  EXPECT_EQ(run.state.view.cursor, cursor);
  EXPECT_EQ(Contents(run.RightPath()), "b\n");
  EXPECT_TRUE(run.state.journals.empty());
  EXPECT_EQ(run.keys.Shown(), std::vector<std::string>{});
  // The main screen is drawn again after the view.
  EXPECT_EQ(run.program.Row(1).find("f.txt:"), std::string::npos);
}

std::string DiffSays(const std::string& left, const std::string& right) {
  return CmpSays(left, right).empty() ? "" : [&] {
    const std::string command = "diff '" + left + "' '" + right + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string said;
    char buffer[256];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    if (pipe != nullptr) pclose(pipe);
    return said;
  }();
}

TEST(DiffCommand, AChangeTakenAcrossIsSavedAsTheEditorSavesAndUTakesTheSaveBack) {
  const std::string left = "a\nb\nc\nd\n";
  const std::string right = "a\nB\nc\nD\n";
  DiffRun run(left, right);
  // A mode that a newly made file would not usually have, so that the checks below tell whether
  // the save and the undo keep it.
  ASSERT_EQ(chmod(run.RightPath().c_str(), 0640), 0);
  const InputEvent yes = key::kEnter;  // YES is selected first
  run.Press(key::kF3, {InputEvent::Character('>'), key::kEsc, yes});
  // The view showed the change taken, one change left, the second current.
  const MemoryDisplay& taken = run.Seen(1);
  EXPECT_TRUE(taken.RowText(1).starts_with(" f.txt: 1 change, 1 line added, 1 removed "));
  EXPECT_TRUE(taken.RowText(4).ends_with("\xe2\x94\x82" "2 b" + std::string(37, ' ')));
  // The question is up when the third key is read, after ">" and Esc, so its message has index 2.
  EXPECT_EQ(run.keys.messages.at(2), "SAVE THE CHANGES TAKEN ACROSS?");

  EXPECT_EQ(Contents(run.RightPath()), "a\nb\nc\nD\n");
  EXPECT_EQ(Contents(run.LeftPath()), left);
  EXPECT_EQ(DiffSays(run.LeftPath(), run.RightPath()), "4c4\n< d\n---\n> D\n");
  struct stat status {};
  ASSERT_EQ(stat(run.RightPath().c_str(), &status), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(run.state.view.detail, "saved f.txt");
  // The old version is in the trash, and the journal says where.
  ASSERT_EQ(run.state.journals.size(), 1u);
  const Journal& journal = run.state.journals.back();
  ASSERT_EQ(journal.entries.size(), 1u);
  const JournalEntry& entry = journal.entries.front();
  EXPECT_EQ(entry.step.kind, StepKind::kReplaceFile);
  EXPECT_EQ(entry.step.target, run.RightPath());
  EXPECT_EQ(entry.result, StepResult::kDone);
  // Checked first, because the next line reads the old text from that path.
  ASSERT_FALSE(entry.keptAt.empty());
  EXPECT_EQ(Contents(entry.keptAt), right);
  // The pair's row follows: its right file is the saved one.
  const PairedRow row = run.state.rows[run.state.view.cursor];
  // The right entry must exist before its index is used; the new size is four letters and four
  // line ends, 8 bytes.
  ASSERT_NE(row.right, kNoEntry);
  EXPECT_EQ(run.state.right[row.right].name, "f.txt");
  EXPECT_EQ(run.state.right[row.right].size, 8);

  // "U" puts the old version back.
  run.Press(InputEvent::Character('U'), {yes});
  // The Enter queued for this press answers the undo's question. Both the text and the mode of the
  // old file must be back.
  EXPECT_EQ(Contents(run.RightPath()), right);
  ASSERT_EQ(stat(run.RightPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(DiffCommand, ChangesTakenBothWaysSaveBothFilesAndNoDropsThem) {
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "YES" : "NO");
    DiffRun run("a\nb\nc\nd\n", "a\nB\nc\nD\n");
    // "<" takes the first change to the left, so the left file gets "B"; the second change is then
    // current, and ">" takes it to the right, which gets "d". With YES both files become a, B, c,
    // d; with NO each stays as it was on disk.
    run.Press(key::kF3, {InputEvent::Character('<'), InputEvent::Character('>'), key::kEsc,
                         InputEvent::Character(save ? 'Y' : 'N')});
    EXPECT_EQ(Contents(run.LeftPath()), save ? "a\nB\nc\nd\n" : "a\nb\nc\nd\n");
    EXPECT_EQ(Contents(run.RightPath()), save ? "a\nB\nc\nd\n" : "a\nB\nc\nD\n");
    // Both files are saved in one journal with an entry for each, and a save that was declined
    // leaves no journal.
    EXPECT_EQ(run.state.journals.size(), save ? 1u : 0u);
    if (save) {
      EXPECT_EQ(run.state.journals.back().entries.size(), 2u);
    }
  }
}

// Keys that change the right file on disk when the view reads its second key.
struct ChangingKeyboard : RecordingKeyboard {
  ChangingKeyboard(const MemoryDisplay& display, std::string path)
      : RecordingKeyboard(display), file(std::move(path)) {}
  std::string file;
  int reads = 0;
  InputEvent WaitEvent(int timeoutMs) override {
    // The first read gives ">" and the second Esc, so the file is rewritten after the view has
    // loaded it and before the save. The stream closes at the end of this block, so the new text
    // is on disk before the key is handed over. Its length differs from the old 2 bytes as well.
    if (++reads == 2) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << "changed meanwhile, and longer\n";
    }
    return RecordingKeyboard::WaitEvent(timeoutMs);
  }
};

TEST(DiffCommand, AFileChangedOnDiskWhileTheViewIsOpenIsNotSaved) {
  DiffRun run("a\n", "b\n");
  ChangingKeyboard keys(run.program.display, run.RightPath());
  // Press would script the fixture's own keyboard, so this test makes a platform with the changing
  // one and calls HandleKey itself.
  Platform platform = run.program.PlatformWith(keys);
  keys.Add(InputEvent::Character('>'));
  keys.Add(key::kEsc);
  keys.Add(key::kEnter);  // YES: save
  keys.Add(key::kEnter);  // the error's key
  HandleKey(run.state, platform, key::kF3);
  EXPECT_TRUE(keys.Empty());
  EXPECT_EQ(keys.Shown(),
            (std::vector<std::string>{"SAVE THE CHANGES TAKEN ACROSS?", "FILE CHANGED SINCE LISTED"}));
  // The newer text on disk must win: neither the taken change nor the old version may replace it,
  // and nothing is put in the journal.
  EXPECT_EQ(Contents(run.RightPath()), "changed meanwhile, and longer\n");
  EXPECT_TRUE(run.state.journals.empty());
  EXPECT_EQ(run.state.view.detail, "not saved: f.txt changed on disk");
}

TEST(DiffCommand, WIgnoresBlanksAndCountsThemAgain) {
  DiffRun run("a b\nsame\nx\n", "a  b\nsame\ny\n");
  const InputEvent w = InputEvent::Character('w');
  // The first press hides the pair "a b" and "a  b", which leaves only x against y; the second
  // press brings the count back to 2.
  run.Press(key::kF3, {w, w, key::kEsc});
  EXPECT_TRUE(run.Seen(0).RowText(1).starts_with(" f.txt: 2 changes, 2 lines added, 2 removed "));
  EXPECT_TRUE(run.Seen(1).RowText(1).starts_with(" f.txt: 1 change, 1 line added, 1 removed "));
  EXPECT_TRUE(run.Seen(1).RowText(24).starts_with(" blanks ignored "));
  EXPECT_TRUE(run.Seen(2).RowText(1).starts_with(" f.txt: 2 changes, 2 lines added, 2 removed "));
}

TEST(DiffCommand, F1ShowsTheViewsKeysAndAKeyGoesBack) {
  DiffRun run("a\n", "b\n");
  // Seen(1) is the help, read while it waits for a key. Down closes it, and Seen(2) must show the
  // view's heading again.
  run.Press(key::kF3, {key::kF1, key::kDown, key::kEsc});
  EXPECT_EQ(run.Seen(1).RowText(1).substr(0, 28), " KEYS OF THE DIFFERENCE VIEW");
  EXPECT_NE(run.Seen(1).RowText(3).find("Move Up A Line"), std::string::npos);
  EXPECT_EQ(run.Seen(2).RowText(1).substr(0, 7), " f.txt:");
}

TEST(DiffCommand, EEditsTheBarsSideAtTheChangeAndTheViewReadsTheFilesAgain) {
  for (const Side side : {Side::kLeft, Side::kRight}) {
    SCOPED_TRACE(side == Side::kLeft ? "left" : "right");
    const auto [left, right] = Lines(40, {30});
    DiffRun run(left, right);
    // BarOn has put the bar on the left side, so the side under test is set here, before the key
    // is pressed.
    run.state.view.side = side;
    // The edit makes the two files one.
    run.program.editor.outcome = EditOutcome::kSaved;
    run.program.editor.onRun = [&](const std::string& path) {
      // Stands in for the user's edit: it writes the text of the other side over the file that was
      // opened, so the reread pair has no differences.
      std::ofstream(path, std::ios::binary | std::ios::trunc) << (side == Side::kLeft ? right : left);
    };
    run.Press(InputEvent::Character('X'), {InputEvent::Character('e'), key::kEsc});
    ASSERT_EQ(run.program.editor.paths.size(), 1u);
    EXPECT_EQ(run.program.editor.paths[0], side == Side::kLeft ? run.LeftPath() : run.RightPath());
    EXPECT_EQ(run.program.editor.lines[0], 30u);
    // The side's path is lit on the second row.
    const int lit = side == Side::kLeft ? 2 : 42;
    // Each path starts after one blank in its half: column 2 on the left, and 41 + 1 = 42 on the
    // right.
    EXPECT_EQ(run.Seen(0).Get(lit, 2).attr, run.state.colours.barAttr);
    EXPECT_TRUE(run.Seen(1).RowText(1).starts_with(" f.txt: no differences "));
    EXPECT_TRUE(run.Seen(1).RowText(24).starts_with(" read again "));
    // The lists follow the edit.
    const PairedRow row = run.state.rows[run.state.view.cursor];
    EXPECT_EQ(run.state.left[row.left].size, run.state.right[row.right].size);
  }
}

TEST(DiffCommand, EWaitsUntilTheChangesTakenAreSavedOrTakenBack) {
  DiffRun run("a\n", "b\n");
  // E must be refused while a change is taken but not saved. ^U takes the change back, so that Esc
  // can then close without a question.
  run.Press(key::kF3, {InputEvent::Character('>'), InputEvent::Character('E'),
                       InputEvent::Ctrl('U'), key::kEsc});
  EXPECT_TRUE(run.program.editor.paths.empty());
  EXPECT_TRUE(run.Seen(2).RowText(24).starts_with(" save the changes taken across (Esc) or take them back (^U) first"));
}

TEST(DiffCommand, ALinkIsShownButNeverSavedOver) {
  DiffRun run("a\n", "b\n");
  const std::string target = run.tree.File("elsewhere.txt", "b\n");
  // The link cannot be made while a file of that name exists, so the file is removed first; the
  // sides are listed again afterwards because the entry has become a link.
  ASSERT_EQ(unlink(run.RightPath().c_str()), 0);
  ASSERT_EQ(symlink(target.c_str(), run.RightPath().c_str()), 0);
  run.Open({80, 25}, "f.txt");
  run.Press(key::kF3, {InputEvent::Character('>'), key::kEsc, InputEvent::Character('Y')});
  EXPECT_TRUE(run.Seen(0).RowText(1).starts_with(" f.txt: 1 change, 1 line added, 1 removed "));
  EXPECT_EQ(run.state.view.detail, "not saved: f.txt is a link");
  // Three things must hold after the refused save: the file behind the link has its old text, the
  // path is still a link, and no journal was written. lstat looks at the link itself, where stat
  // would follow it to the file.
  EXPECT_EQ(Contents(target), "b\n");
  struct stat status {};
  ASSERT_EQ(lstat(run.RightPath().c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_TRUE(run.state.journals.empty());
}

TEST(DiffCommand, CtrlCLeavesTheViewAsEscDoes) {
  DiffRun run("a\n", "b\n");
  // The first Ctrl+C leaves the view and brings up the question, as Esc would; the second leaves
  // the question without saving, so the left file keeps its text.
  run.Press(key::kF3, {InputEvent::Character('<'), InputEvent::Ctrl('C'), InputEvent::Ctrl('C')});
  EXPECT_EQ(run.keys.messages.at(2), "SAVE THE CHANGES TAKEN ACROSS?");
  EXPECT_EQ(Contents(run.LeftPath()), "a\n");
}

// Keys whose resize comes with the terminal at 100 x 30.
struct ResizingKeys : RecordingKeyboard {
  explicit ResizingKeys(MemoryDisplay& shown) : RecordingKeyboard(shown), display(shown) {}
  MemoryDisplay& display;
  InputEvent WaitEvent(int timeoutMs) override {
    // The base class takes the event first; then the display changes size before the view is given
    // it, so the view finds the new size when it handles the resize.
    const InputEvent event = RecordingKeyboard::WaitEvent(timeoutMs);
    if (event.kind == EventKind::kResize) display.SetSize({100, 30});
    return event;
  }
};

TEST(DiffCommand, AResizeLaysTheViewOutAnewAndTheQuestionStandsInTheNewPlace) {
  DiffRun run("a\nsame\n", "b\nsame\n");
  ResizingKeys keys(run.program.display);
  Platform platform = run.program.PlatformWith(keys);
  // Here the main loop reads F3 too, so it is screen 0 and the view's first key is screen 1.
  // Screen 3 is the first after the resize and screen 5 has the question. The last Esc ends the
  // loop.
  for (const InputEvent& event :
       {key::kF3, InputEvent::Character('>'), InputEvent::Resize(), key::kDown, key::kEsc,
        InputEvent::Character('N'), key::kEsc}) {
    keys.Add(event);
  }
  MainLoop(run.state, platform);
  EXPECT_TRUE(keys.Empty());
  ASSERT_EQ(keys.screens.size(), 7u);
  const MemoryDisplay& resized = keys.screens[3];
  EXPECT_EQ(resized.GridSize(), (ScreenSize{100, 30}));
  // The line of keys has moved to the new last row, and the divider to column 50, as (100 - 1) / 2
  // = 49 cells lie before it.
  EXPECT_TRUE(resized.RowText(30).starts_with(" N/B CHANGE"));
  EXPECT_EQ(resized.Get(50, 3).ch, U'\u2502');
  // The question's box in its place at the new size: the 80 columns of the
  // classic boxes centred in 100.
  const MemoryDisplay& asked = keys.screens[5];
  bool found = false;
  for (int row = 1; row <= 30; ++row) {
    const std::size_t at = asked.RowText(row).find("SAVE THE CHANGES TAKEN ACROSS?");
    if (at == std::string::npos) continue;
    found = true;
    // Centring adds 10 columns on the left, so the box's edge at column 25 is column 15 of the
    // classic 80.
    EXPECT_EQ(asked.Get(25, row).ch, U'\u2502') << asked.RowText(row);
  }
  // Without this the loop would pass with no check made if the question were on none of the rows.
  EXPECT_TRUE(found);
  EXPECT_EQ(run.state.layout.columns, 100);
  EXPECT_EQ(Contents(run.RightPath()), "b\nsame\n");
}

}  // namespace
}  // namespace sidewise::testing
