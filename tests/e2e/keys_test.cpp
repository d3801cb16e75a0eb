// Keys through a real terminal that must not act: keys and clicks while the
// terminal is too small to show the screen, and keys that no table names.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

constexpr int kFileRow = 8;  // d.txt, after "." and ".."

struct Files {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
  std::string doomed = tree.File("left/d.txt", "keep me");
  Files() { tree.File("left/e.txt", "second"); }
};

bool Shows(const PtyTerm& term, int row, const std::string& text) {
  return term.Text(row).find(text) != std::string::npos;
}

// The text of every row; the free bytes, which other programs change while a
// screen laid out anew reads them again, as "#".
std::vector<std::string> Rows(const PtyTerm& term) {
  static const std::regex kFreeBytes("[0-9]+ BYTES FREE");
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) {
    rows.push_back(std::regex_replace(term.Text(row), kFreeBytes, "# BYTES FREE"));
  }
  return rows;
}

std::vector<std::uint8_t> Attrs(const PtyTerm& term) {
  std::vector<std::uint8_t> attrs;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) attrs.push_back(term.CellAttr(column, row));
  }
  return attrs;
}

// Starts on the files and puts the bar on d.txt.
void BarOnTheFile(PtyTerm& term) {
  ASSERT_TRUE(term.WaitIdle()) << term.Screen();
  term.FunctionKey(5);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, kFileRow, 39, kBar); }))
      << term.Screen();
}

void Shrink(PtyTerm& term) {
  term.Resize(70, 20);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 1, "need at least 80x24"); }))
      << term.Screen();
}

void Click(PtyTerm& term, int column, int row) {
  term.MouseMove(column, row);
  term.MouseButton(1, true);
  term.MouseButton(1, false);
}

void Grow(PtyTerm& term) {
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitShown([&] { return !Shows(term, 1, "need at least"); })) << term.Screen();
}

// Enter deleted the file under a "DELETE FILE?" nobody could see, and with
// Safety off "D" deleted at once: while the size message shows, keys and clicks
// are read and dropped, and nothing of them acts once the screen is back.
TEST(Keys, WhileTheTerminalIsTooSmallKeysAndClicksAreDropped) {
  Files files;
  PtyTerm term({.args = {files.left, files.right}});
  BarOnTheFile(term);
  term.Char('D');
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "DELETE FILE"); })) << term.Screen();
  const std::vector<std::string> question = Rows(term);

  Shrink(term);
  term.Key(VTERM_KEY_ENTER);
  term.Char('Y');
  Click(term, 34, 3);  // where YES stands on the full screen
  ASSERT_TRUE(term.WaitIdle());
  Grow(term);
  EXPECT_EQ(Rows(term), question);
  EXPECT_TRUE(std::filesystem::exists(files.doomed));
  term.Char('N');
  ASSERT_TRUE(term.WaitShown([&] { return !Shows(term, 22, "DELETE FILE"); })) << term.Screen();

  term.Char('S');
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 25, "Safety OFF"); })) << term.Screen();
  const std::vector<std::string> main = Rows(term);
  Shrink(term);
  term.Char('D');
  term.Key(VTERM_KEY_DOWN);
  term.FunctionKey(1);
  Click(term, 40, 20);  // the SAFETY label on the full screen
  ASSERT_TRUE(term.WaitIdle());
  Grow(term);
  EXPECT_EQ(Rows(term), main);
  EXPECT_TRUE(AttrRun(term, 1, kFileRow, 39, kBar));
  EXPECT_TRUE(std::filesystem::exists(files.doomed));

  // Esc in the main loop still ends the program while the message shows.
  Shrink(term);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_TRUE(std::filesystem::exists(files.doomed));
}

// Esc closes the help pages, the menus and the dialogs, but while the screen is
// hidden it is dropped there like any other key.
TEST(Keys, WhileTheTerminalIsTooSmallEscIsDroppedOutsideTheMainLoop) {
  Files files;
  PtyTerm term({.args = {"--no-mouse", files.left, files.right}});
  BarOnTheFile(term);
  term.FunctionKey(1);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 3, "HELP SCREEN"); })) << term.Screen();
  const std::vector<std::string> help = Rows(term);
  Shrink(term);
  term.Key(VTERM_KEY_ESCAPE);
  // Read apart: an Esc with more input behind it is the start of a sequence.
  ASSERT_TRUE(term.WaitIdle());
  term.Key(VTERM_KEY_PAGEDOWN);
  ASSERT_TRUE(term.WaitIdle());
  Grow(term);
  EXPECT_EQ(Rows(term), help);
  EXPECT_FALSE(term.WaitExit(std::chrono::milliseconds{200}).has_value());
  term.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.WaitShown([&] { return !Shows(term, 3, "HELP SCREEN"); })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// An edit field takes no text typed while the screen is hidden.
TEST(Keys, WhileTheTerminalIsTooSmallAPromptTakesNoText) {
  PtyTerm term(PtyOptions{});
  ASSERT_TRUE(term.WaitShown([&] { return term.CursorVisible(); })) << term.Screen();
  const std::vector<std::string> prompt = Rows(term);
  const std::pair<int, int> cursor = term.CursorPosition();
  Shrink(term);
  term.Type("/tmp");
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitIdle());
  Grow(term);
  EXPECT_EQ(Rows(term), prompt);
  EXPECT_EQ(term.CursorPosition(), cursor);
}

// A typed character above 127 shares its code with a function key ("ü" is F1's
// 129, "ï" Del's 139, "î" Ins's 140, "Ä" Right's 142), and an extended key
// without a row of its own arrived as the letter of its second code (F9 "C",
// Ctrl+Left "s", Ctrl+Right "t"). None of them acts in the main loop.
TEST(Keys, CharactersAbove127AndUnnamedExtendedKeysDoNothingInTheMainLoop) {
  Files files;
  PtyTerm term({.args = {"--no-mouse", files.left, files.right}});
  BarOnTheFile(term);
  const std::vector<std::string> before = Rows(term);
  struct Case {
    const char* what;
    std::function<void()> press;
  };
  const Case cases[] = {
      {"F9", [&] { term.FunctionKey(9); }},
      {"Ctrl+Left", [&] { term.Key(VTERM_KEY_LEFT, VTERM_MOD_CTRL); }},
      {"Ctrl+Right", [&] { term.Key(VTERM_KEY_RIGHT, VTERM_MOD_CTRL); }},
      {"F3", [&] { term.FunctionKey(3); }},
      {"u with diaeresis", [&] { term.Char(U'ü'); }},
      {"i with diaeresis", [&] { term.Char(U'ï'); }},
      {"i with circumflex", [&] { term.Char(U'î'); }},
      {"A with diaeresis", [&] { term.Char(U'Ä'); }},
      {"a CJK character", [&] { term.Char(U'中'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.press();
    // Down shows that the key before it was read, and where the bar is.
    term.Key(VTERM_KEY_DOWN);
    ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, kFileRow + 1, 39, kBar); }))
        << term.Screen();
    term.Key(VTERM_KEY_UP);
    ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, kFileRow, 39, kBar); }))
        << term.Screen();
    EXPECT_EQ(Rows(term), before);
  }
  EXPECT_TRUE(std::filesystem::exists(files.doomed));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// A slow or loaded line can split a key's sequence: its Esc comes alone, the
// rest well after ncurses stopped waiting (ESCDELAY). That Esc must not end
// the program, nor the rest act as typed characters ("B" is a command).
TEST(Keys, AKeyWhoseSequenceCameSplitIsThatKeyAndNoEsc) {
  struct Split {
    const char* first;
    const char* rest;
  };
  const Split splits[] = {{"\x1b", "[B"}, {"\x1b[", "B"}, {"\x1bO", "B"}};
  for (const bool mouse : {false, true}) {
    for (const Split& split : splits) {
      SCOPED_TRACE(std::string(mouse ? "mouse, " : "no mouse, ") + (split.first + 1) + " | " +
                   split.rest);
      Files files;
      PtyTerm term(mouse ? PtyOptions{.args = {files.left, files.right}}
                         : PtyOptions{.args = {"--no-mouse", files.left, files.right}});
      BarOnTheFile(term);
      std::vector<std::string> before = Rows(term);
      term.SendBytes(split.first);
      // The program has read the first part and waits again, past ESCDELAY.
      ASSERT_TRUE(term.WaitIdle());
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      ASSERT_TRUE(term.WaitIdle());
      term.SendBytes(split.rest);
      ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, kFileRow + 1, 39, kBar); }))
          << term.Screen();
      // Nothing else changed but the detail line of the entry under the bar.
      std::vector<std::string> after = Rows(term);
      before.erase(before.begin() + 21);
      after.erase(after.begin() + 21);
      EXPECT_EQ(after, before);
      // A lone Esc still ends the program, once nothing follows it.
      term.Key(VTERM_KEY_ESCAPE);
      EXPECT_EQ(term.WaitExit(), 0);
    }
  }
}

// What a user types after an Esc is no sequence for all its "[": cut short
// by another key, its characters are typed, and that key acts after them.
TEST(Keys, AnEscAndABracketTypedInTheEditorStayText) {
  Files files;
  std::ofstream(files.doomed, std::ios::trunc) << "keep me\nsecond\n";
  PtyTerm term({.args = {"--no-mouse", files.left, files.right}});
  BarOnTheFile(term);
  term.Char('E');
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 25, "^K^D"); })) << term.Screen();
  term.SendBytes("\x1b");
  ASSERT_TRUE(term.WaitIdle());
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ASSERT_TRUE(term.WaitIdle());
  term.SendBytes("[");
  ASSERT_TRUE(term.WaitIdle());
  term.Key(VTERM_KEY_DOWN);
  term.Type("Z");
  term.SendBytes("\x0b\x04");  // ^K^D
  ASSERT_TRUE(term.WaitFor([&] {
    std::ifstream in(files.doomed);
    return std::string(std::istreambuf_iterator<char>(in), {}) == "[keep me\nsZecond\n";
  })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// The same keys in the boxes that the main loop opens: each box stays as it
// was, its highlight where it was, until a key of its own closes it.
TEST(Keys, CharactersAbove127AndUnnamedExtendedKeysDoNothingInTheBoxes) {
  Files files;
  const std::string listing = files.tree.Path("listing.txt");
  PtyTerm term({.args = {"--no-mouse", "--printer=" + listing, files.left, files.right}});
  BarOnTheFile(term);
  struct Box {
    const char* what;
    std::function<void()> open;
    int row;  // a row that shows the box
    std::string text;
    std::function<void()> close;
  };
  const Box boxes[] = {
      {"the help pages", [&] { term.FunctionKey(1); }, 3, "HELP SCREEN",
       [&] { term.Key(VTERM_KEY_ESCAPE); }},
      {"the options menu", [&] { term.Key(VTERM_KEY_ENTER); }, 21, "MENU OFF",
       [&] { term.Key(VTERM_KEY_ESCAPE); }},
      {"the YES/NO choice", [&] { term.Char('D'); }, 22, "DELETE FILE",
       [&] { term.Char('N'); }},
      {"the print menu", [&] { term.Char('P'); }, 6, "PRINT OPTIONS",
       [&] { term.Key(VTERM_KEY_ESCAPE); }},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.what);
    box.open();
    ASSERT_TRUE(term.WaitShown([&] { return Shows(term, box.row, box.text); })) << term.Screen();
    const std::vector<std::string> open = Rows(term);
    const std::vector<std::uint8_t> attrs = Attrs(term);
    term.FunctionKey(10);
    term.FunctionKey(9);
    term.Key(VTERM_KEY_LEFT, VTERM_MOD_CTRL);
    term.Char(U'ü');
    term.Char(U'Ä');
    term.Char(U'中');
    ASSERT_TRUE(term.WaitIdle());
    EXPECT_EQ(Rows(term), open);
    EXPECT_EQ(Attrs(term), attrs);
    box.close();
    ASSERT_TRUE(term.WaitShown([&] { return !Shows(term, box.row, box.text); })) << term.Screen();
  }
  EXPECT_TRUE(std::filesystem::exists(files.doomed));
  EXPECT_FALSE(std::filesystem::exists(listing));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// Ctrl+C arrives as a key, not as the terminal's interrupt, and ends the
// program as Esc does; F10 too. The terminal is given back as it was.
TEST(Keys, CtrlCAndF10OnTheMainScreenEndTheProgramAndGiveTheTerminalBack) {
  const std::vector<std::pair<const char*, std::function<void(PtyTerm&)>>> ends = {
      {"Ctrl+C", [](PtyTerm& term) { term.SendBytes("\x03"); }},
      {"F10", [](PtyTerm& term) { term.FunctionKey(10); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    Files files;
    PtyTerm term({.args = {files.left, files.right}});
    ASSERT_TRUE(term.WaitIdle()) << term.Screen();
    end(term);
    EXPECT_EQ(term.WaitExit(), 0);
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.LineModeNormal());
    EXPECT_TRUE(term.CursorVisible());
  }
}

// Esc, and Ctrl+C as well, answers NO to the Safety question of D, C and M:
// the question goes and both sides stay as they were on the disk.
TEST(Keys, EscAndCtrlCAnswerNoToTheSafetyQuestion) {
  const std::pair<char, const char*> commands[] = {
      {'D', "DELETE FILE"}, {'C', "COPY FILE"}, {'M', "MOVE FILE"}};
  const std::pair<const char*, std::function<void(PtyTerm&)>> answers[] = {
      {"Esc", [](PtyTerm& term) { term.Key(VTERM_KEY_ESCAPE); }},
      {"Ctrl+C", [](PtyTerm& term) { term.SendBytes("\x03"); }},
  };
  for (const auto& [letter, question] : commands) {
    for (const auto& [name, answer] : answers) {
      SCOPED_TRACE(std::string(1, letter) + " answered with " + name);
      Files files;
      PtyTerm term({.args = {files.left, files.right}});
      BarOnTheFile(term);
      const std::vector<std::string> before = Rows(term);
      term.Char(static_cast<char32_t>(letter));
      ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, question); })) << term.Screen();
      answer(term);
      ASSERT_TRUE(term.WaitShown([&] { return !Shows(term, 22, question); })) << term.Screen();
      ASSERT_TRUE(term.WaitIdle());
      EXPECT_EQ(Rows(term), before);
      EXPECT_TRUE(std::filesystem::exists(files.doomed));
      EXPECT_FALSE(std::filesystem::exists(files.right + "/d.txt"));
      term.Key(VTERM_KEY_ESCAPE);
      EXPECT_EQ(term.WaitExit(), 0);
    }
  }
}

}  // namespace
}  // namespace sidewise::e2e
