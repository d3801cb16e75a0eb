// Habits of a Linux terminal through a real terminal: Ctrl+Z stops the program
// and fg brings it back redrawn, the mouse wheel scrolls, a key ends the title,
// a box open during a resize is laid out anew.

#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

struct ManyFiles {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
  ManyFiles() {
    for (int i = 10; i < 50; ++i) tree.File("left/f" + std::to_string(i) + ".txt", "x");
  }
};

// Every row, the free bytes (which other programs change) as "#".
std::vector<std::string> Rows(const PtyTerm& term, int rows) {
  static const std::regex kFreeBytes("[0-9]+ BYTES FREE");
  std::vector<std::string> texts;
  for (int row = 1; row <= rows; ++row) {
    texts.push_back(std::regex_replace(term.Text(row), kFreeBytes, "# BYTES FREE"));
  }
  return texts;
}

TEST(TerminalHabits, CtrlZStopsWithTheTerminalGivenBackAndSigcontRedrawsAtTheSizeThen) {
  struct Case {
    const char* name;
    int columns;
    int rows;
  };
  const Case cases[] = {{"the same size", 80, 25}, {"resized while stopped", 100, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManyFiles files;
    PtyTerm term({.args = {files.left, files.right}, .asJob = true});
    ASSERT_TRUE(term.WaitIdle()) << term.Screen();
    term.FunctionKey(5);
    ASSERT_TRUE(term.WaitIdle());
    term.Char('z', VTERM_MOD_CTRL);
    ASSERT_TRUE(term.WaitFor([&] { return term.ProcessState() == 'T'; })) << term.ProcessState();
    // What it sent before it stopped.
    EXPECT_TRUE(term.WaitFor([&] { return !term.AltScreen(); }));
    EXPECT_EQ(term.MouseMode(), 0);
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_TRUE(term.LineModeNormal());

    if (c.columns != 80) term.Resize(c.columns, c.rows);
    term.Signal(SIGCONT);
    ASSERT_TRUE(term.WaitShown([&] { return term.AltScreen() && term.Text(1).find("SIDEWISE") != std::string::npos; }));
    ASSERT_TRUE(term.WaitIdle());
    EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_MOVE);

    // The same screen as a program started at that size with the bar on.
    PtyTerm fresh({.args = {files.left, files.right}, .columns = c.columns, .rows = c.rows});
    ASSERT_TRUE(fresh.WaitIdle());
    fresh.FunctionKey(5);
    ASSERT_TRUE(fresh.WaitIdle());
    EXPECT_EQ(Rows(term, c.rows), Rows(fresh, c.rows)) << term.Screen();
    EXPECT_EQ(term.CellAttr(1, 6), fresh.CellAttr(1, 6));

    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
}

TEST(TerminalHabits, TheWheelScrollsTheListsThreeRowsANotch) {
  ManyFiles files;
  PtyTerm term({.args = {files.left, files.right}});
  ASSERT_TRUE(term.WaitIdle());
  ASSERT_EQ(term.Text(6).rfind(".", 0), 0u) << term.Screen();
  // SGR reports of the wheel: button 65 down, 64 up, over the list.
  term.SendBytes("\033[<65;10;10M");
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(6).rfind("f11.txt", 0) == 0; })) << term.Screen();
  term.SendBytes("\033[<65;10;10M");
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(6).rfind("f14.txt", 0) == 0; })) << term.Screen();
  term.SendBytes("\033[<64;10;10M");
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(6).rfind("f11.txt", 0) == 0; })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(TerminalHabits, AKeyDuringTheTitleEndsItAndDoesNothingElse) {
  ManyFiles files;
  PtyTerm term({.args = {files.left, files.right}});
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(5).find("SIDEWISE") != std::string::npos; }));
  // F5 would put the bar on, V show only the rows that differ.
  term.FunctionKey(5);
  term.Char('V');
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(4).find("Press F1 For Help") != std::string::npos; }));
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_EQ(term.CellAttr(1, 6), term.CellAttr(1, 7)) << "the bar is on";
  EXPECT_EQ(term.Text(4).find("differ"), std::string::npos) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(TerminalHabits, AResizeWhileTheOptionsMenuIsOpenLaysItOutAnewAtOnce) {
  ManyFiles files;
  const auto openMenu = [](PtyTerm& term) {
    ASSERT_TRUE(term.WaitIdle());
    term.FunctionKey(5);
    ASSERT_TRUE(term.WaitIdle());
    term.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term.WaitIdle());
  };
  PtyTerm term({.args = {files.left, files.right}});
  openMenu(term);
  term.Resize(100, 30);
  // The menu stands on the bottom rows of the classic area, centred: row 26.
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(26).find("MENU OFF") != std::string::npos; }))
      << term.Screen();
  PtyTerm fresh({.args = {files.left, files.right}, .columns = 100, .rows = 30});
  openMenu(fresh);
  EXPECT_EQ(Rows(term, 30), Rows(fresh, 30)) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(26).find("MENU OFF") == std::string::npos; }));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
