// The program's spine through a real terminal: start, the bar and the Safety
// indicator, the size check, the colour schemes, and the terminal given back
// however the program ends.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

// Two empty directories to compare, so that the screen holds no entries.
struct TwoSides {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
};

// Waits for the program to show its first frame and wait for a key.
void WaitForFrame(PtyTerm& term) {
  ASSERT_TRUE(term.WaitIdle()) << term.Screen();
}

bool AttrRun(const PtyTerm& term, int column, int row, int count, std::uint8_t attr) {
  for (int c = column; c < column + count; ++c) {
    if (term.CellAttr(c, row) != attr) return false;
  }
  return true;
}

bool LookRun(const PtyTerm& term, int column, int row, int count, const std::string& look) {
  for (int c = column; c < column + count; ++c) {
    if (term.CellLook(c, row) != look) return false;
  }
  return true;
}

std::string Cells(const PtyTerm& term, int column, int row, int count) {
  std::string out;
  for (int c = column; c < column + count; ++c) out += static_cast<char>(term.CellChar(c, row));
  return out;
}

TEST(Spine, EscAsFirstKeyLeavesAClearedScreenAndExitCodeZero) {
  TwoSides sides;
  // Without the alternate screen the program's last frame stays to be read.
  PtyTerm term({.args = {sides.left, sides.right}, .altScreen = false});
  // A key during the title only ends the title: the first key after it.
  ASSERT_TRUE(term.WaitIdle());
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_TRUE(term.Blank()) << term.Screen();
  for (int row = 1; row <= 25; ++row) {
    ASSERT_TRUE(AttrRun(term, 1, row, 80, 0x07)) << "row " << row;
  }
  EXPECT_TRUE(term.LineModeNormal());
  EXPECT_TRUE(term.CursorVisible());
}

TEST(Spine, F5ShowsTheBarAndSafetyThenSSwitchesSafetyOffAndF5LiftsBoth) {
  TwoSides sides;
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForFrame(term);
  EXPECT_TRUE(term.AltScreen());

  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();
  EXPECT_NE(term.CellAttr(40, 6), 0x79);
  EXPECT_EQ(Cells(term, 36, 25, 11), "Safety ON  ");
  EXPECT_TRUE(AttrRun(term, 36, 25, 9, 0x20));

  term.Char('S');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 36, 25, 10) == "Safety OFF"; }))
      << term.Screen();
  EXPECT_TRUE(AttrRun(term, 36, 25, 10, 0x40));

  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 36, 25, 11) == std::string(11, ' '); }))
      << term.Screen();
  for (int column = 1; column <= 39; ++column) EXPECT_NE(term.CellAttr(column, 6), 0x79);

  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_FALSE(term.AltScreen());
}

// Keys as xterm encodes them reach the program as the PC keyboard gives them:
// Ins as F5 and the arrows.
TEST(Spine, ExtendedKeysArriveAsThePcKeyboardGivesThem) {
  TwoSides sides;
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForFrame(term);
  term.Key(VTERM_KEY_INS);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();
  term.Key(VTERM_KEY_RIGHT);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 42, 6, 39, 0x79); })) << term.Screen();
  term.Key(VTERM_KEY_LEFT);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();
  term.Key(VTERM_KEY_INS);
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 36, 25, 11) == std::string(11, ' '); }))
      << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// Other terminal types: 8 colours (bold for the bright foreground), the X10
// mouse encoding, and a terminal without colours at all.
TEST(Spine, OtherTerminalTypesShowTheSameScreen) {
  struct Case {
    const char* term;
    bool colour;
  };
  for (const Case& c : {Case{"xterm", true}, Case{"screen", true}, Case{"tmux-256color", true},
                        Case{"vt100", false}}) {
    SCOPED_TRACE(c.term);
    TwoSides sides;
    PtyTerm term({.args = {sides.left, sides.right}, .env = {{"TERM", c.term}}});
    WaitForFrame(term);
    term.FunctionKey(5);
    term.Key(VTERM_KEY_RIGHT);
    if (c.colour) {
      EXPECT_TRUE(term.WaitShown([&] { return AttrRun(term, 42, 6, 39, 0x79); })) << term.Screen();
      EXPECT_TRUE(AttrRun(term, 36, 25, 9, 0x20));
    } else {
      EXPECT_TRUE(term.WaitShown([&] { return LookRun(term, 42, 6, 39, "underline"); }))
          << term.Screen();
    }
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
    EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
  }
}

TEST(Spine, UnknownEscapeSequencesAndAltKeysAreIgnored) {
  TwoSides sides;
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForFrame(term);
  // An unbound control sequence and Alt+x: neither may act as Esc.
  term.SendBytes("\033[99~");
  term.Char('x', VTERM_MOD_ALT);
  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();
  EXPECT_FALSE(term.WaitExit(std::chrono::milliseconds{300}).has_value());
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Spine, TooSmallTerminalShowsTheSizeNeededAndEscStillEnds) {
  TwoSides sides;
  PtyTerm term({.args = {sides.left, sides.right}, .rows = 23});
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Text(1).rfind("Terminal is 80x23; need at least 80x24.", 0) == 0;
  })) << term.Screen();
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(term.Text(row), std::string(80, ' '));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Spine, ResizeBelowTheMinimumAndBackRedrawsTheWholeGrid) {
  TwoSides sides;
  // Without the mouse the program blocks in its read: a resize must wake it.
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  WaitForFrame(term);
  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();
  const std::string frameRow1 = term.Text(1);

  term.Resize(70, 20);
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Text(1).rfind("Terminal is 70x20; need at least 80x24.", 0) == 0;
  })) << term.Screen();
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 36, 25, 9) == "Safety ON"; }))
      << term.Screen();
  EXPECT_TRUE(AttrRun(term, 1, 6, 39, 0x79));
  EXPECT_EQ(term.Text(1), frameRow1);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Spine, NoColorGivesTheMonochromeScheme) {
  TwoSides sides;
  PtyTerm term({.args = {sides.left, sides.right}, .env = {{"NO_COLOR", "1"}}});
  WaitForFrame(term);
  term.FunctionKey(5);
  // The bar (0x01) is underlined, "Safety ON" (0x70) reverse, and no cell of
  // the screen has a colour.
  ASSERT_TRUE(term.WaitShown([&] { return LookRun(term, 1, 6, 39, "underline"); }))
      << term.CellLook(1, 6);
  EXPECT_TRUE(LookRun(term, 36, 25, 9, "reverse"));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(term.CellLook(column, row).find("colour"), std::string::npos)
          << column << "," << row;
    }
  }
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Spine, EmptyNoColorKeepsTheColours) {
  TwoSides sides;
  PtyTerm term({.args = {sides.left, sides.right}, .env = {{"NO_COLOR", ""}}});
  WaitForFrame(term);
  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// A signal that ends the program gives the terminal back first.
TEST(Spine, TerminatingSignalsRestoreTheTerminal) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    TwoSides sides;
    PtyTerm term({.args = {sides.left, sides.right}});
    WaitForFrame(term);
    ASSERT_TRUE(term.AltScreen());
    ASSERT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_MOVE);
    ASSERT_FALSE(term.CursorVisible());
    term.Signal(signal);
    EXPECT_EQ(term.WaitExit(), 128 + signal);
    EXPECT_FALSE(term.AltScreen());
    EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_TRUE(term.LineModeNormal());
  }
}

// An unknown type, one that can neither place the cursor nor clear the
// screen (every row would be smeared onto one line, keys acting blind), and
// none at all (nullptr: TERM unset).
TEST(Spine, UnusableTerminalTypesEndWithAMessageAndExitCodeOne) {
  struct Case {
    const char* type;
    const char* message;
  };
  const Case cases[] = {
      {"no-such-terminal", "sidewise: cannot use the terminal type \"no-such-terminal\""},
      {"dumb", "sidewise: cannot use the terminal type \"dumb\": it cannot place the cursor"},
      {nullptr, "sidewise: TERM is not set: try TERM=xterm-256color"},
      {"", "sidewise: TERM is not set: try TERM=xterm-256color"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type != nullptr ? c.type : "(unset)");
    TwoSides sides;
    PtyOptions options{.args = {sides.left, sides.right}};
    if (c.type != nullptr) {
      options.env = {{"TERM", c.type}};
    } else {
      options.unsetEnv = {"TERM"};
    }
    PtyTerm term(options);
    EXPECT_EQ(term.WaitExit(), 1);
    EXPECT_NE(term.Screen().find(c.message), std::string::npos) << term.Screen();
    EXPECT_EQ(term.Screen().find("SIDEWISE"), std::string::npos) << term.Screen();
    EXPECT_TRUE(term.LineModeNormal());
  }
}

// A crash gives the terminal back too, and still ends the program as a crash.
TEST(Spine, CrashSignalsRestoreTheTerminalAndStillEndTheProgram) {
  for (const int signal : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(signal);
    TwoSides sides;
    PtyTerm term({.args = {sides.left, sides.right}});
    WaitForFrame(term);
    term.Signal(signal);
    const auto exitCode = term.WaitExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_NE(*exitCode, 0);
    EXPECT_FALSE(term.AltScreen());
    EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_TRUE(term.LineModeNormal());
  }
}

// Mouse reports reach the program as events on cells: the bar follows the
// pointer over the list rows, and a click on the SAFETY label acts as "S".
TEST(Spine, TheBarFollowsThePointerAndAClickOnSafetySwitchesIt) {
  // xterm reports in SGR form, tmux's description asks for the X10 form.
  for (const char* type : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(type);
    TwoSides sides;
    PtyTerm term({.args = {sides.left, sides.right}, .env = {{"TERM", type}}});
    WaitForFrame(term);
    ASSERT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_MOVE);
    term.FunctionKey(5);
    ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();

    term.MouseMove(50, 10);
    ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 42, 10, 39, 0x79); })) << term.Screen();
    EXPECT_NE(term.CellAttr(1, 6), 0x79);

    term.MouseMove(40, 20);
    term.MouseButton(1, true);
    term.MouseButton(1, false);
    ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 36, 25, 10) == "Safety OFF"; }))
        << term.Screen();
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
}

TEST(Spine, TheCursorShowsAtAPathPromptAndHidesInTheMainLoop) {
  PtyTerm prompt(PtyOptions{});
  ASSERT_TRUE(prompt.WaitIdle()) << prompt.Screen();
  EXPECT_TRUE(prompt.CursorVisible());
  EXPECT_NE(prompt.Text(prompt.CursorPosition().second).find("Enter First Path"), std::string::npos)
      << prompt.Screen();
  prompt.Key(VTERM_KEY_ESCAPE);

  TwoSides sides;
  PtyTerm term({.args = {sides.left, sides.right}});
  WaitForFrame(term);
  EXPECT_FALSE(term.CursorVisible());
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Spine, NoMouseOptionLeavesMouseReportingOff) {
  TwoSides sides;
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  WaitForFrame(term);
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
