/*
 * Runs HelpScreens against a scripted keyboard and an in-memory display, then checks what was on
 * screen at each wait for a key. A test queues its keys first, ending with Esc, because
 * HelpScreens reads them during the call and returns on Esc. The keyboard keeps a copy of the
 * display for each wait, and the tests compare these copies with pictures built here from plain
 * page texts, or just identify the page by its prompt. Later tests pass additional entries and
 * expect pages after the fixed three. The last test checks the lookup of key names without a
 * screen.
 */
#include "help/help_screens.h"
#include "help/plan_preview_help.h"
#include "ui/plan_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/screen_picture.h"
#include "tests/fakes/test_program.h"

namespace sidewise {
namespace {

using testing::Capture;
using testing::Picture;
using testing::RecordingKeyboard;
using testing::TestProgram;

// One program with its own display and keyboard, made new for each case so that no keys or screens
// carry over. The order of the members matters: each is built from those above it, and C++
// initialises them in the order they are declared.
struct Program {
  explicit Program(bool monochrome = false) : base(monochrome) {}
  TestProgram base;
  RecordingKeyboard keyboard{base.display};
  Platform platform = base.PlatformWith(keyboard);
  ProgramState state{platform};
};

// A page as its rows and their text, which starts at column 3, with the prompt of row 24 kept
// apart. Later pages differ from the fixed ones just in these two parts.
struct PageText {
  std::vector<std::pair<int, std::string>> lines;
  std::string prompt;
};

// The expected text is written out in full here, so a change to the program's pages has to be
// repeated by hand. Keys are padded to 15 characters and followed by a dash and two blanks, so
// descriptions start at column 21 and continuation lines have 18 blanks. Later tests borrow the
// second prompt for a page with neighbours on both sides and the third for a last page, so the
// order matters.
const std::vector<PageText> kPages = {
    {{{5, "DEL, P         -  Display Print Menu"},
      {7, "F5, INS        -  Toggle File Selection Bar ON/OFF"},
      {9, "LEFT ARROW,"},
      {10, "RIGHT ARROW    -  Move File Selection Bar To Opposite Column"},
      {12, "DOWN ARROW     -  Move Selection Bar Down Or Display Next File(s)"},
      {13, "                  At Bottom Of Display Window"},
      {15, "UP ARROW       -  Move Selection Bar Up Or Display Next File(s)"},
      {16, "                  At Top Of Display Window"},
      {18, "PAGE DOWN      -  Display Next Window Of Information"},
      {20, "PAGE UP        -  Display Previous Window Of Information"},
      {22, "ENTER KEY      -  Pop Up Options Menu For Currently Selected File"}},
     "PRESS PAGE DOWN KEY FOR NEXT PAGE; ESC KEY TO QUIT"},
    {{{5, "ESC            -  Leave Current Screen or Menu"},
      {7, "S              -  Toggle Safety Option On/Off.  WARNING : When"},
      {8, "                  Safety is OFF Pressing a Hot Key Causes"},
      {9, "                  Immediate Action"},
      {11, "P              -  Display Print Menu"},
      {13, "M              -  Copy File From One Directory To The Other,"},
      {14, "                  Deleting The Source File"},
      {16, "R              -  Rename a File"},
      {18, "C              -  Copy a File From One Directory To The Other"},
      {20, "D              -  Delete a File"}},
     "PRESS PAGE UP KEY / PAGE DOWN KEY; ESC KEY TO QUIT"},
    {{{5, "E              -  Edit Currently Selected File"},
      {6, "                  Editor Uses Standard Wordstar Commands"},
      {7, "^U, ^K^U       -  Editor: Undo, Redo The Last Change"},
      {8, "Q              -  Print The Links Of Both Lists (A Diagnostic)"},
      {9, "F1             -  Display These Help Screens"},
      {10, "ESC            -  Stop A Printer Command, A Copy Or A Comparison"},
      {11, "HOME, END      -  Display First, Last Window Of Information"},
      {12, "=, A           -  Compare The Contents Of The Pair Under The Bar,"},
      {13, "                  Of Every Pair Of Equal Size"},
      {14, "N, B           -  Move To The Next, Previous Row That Differs"},
      {15, "V              -  Show Only The Rows That Differ, Or All Rows"},
      {16, "^PGDN, O       -  Enter The Directory Under The Bar On Both Sides"},
      {17, "^PGUP,"},
      {18, "BACKSPACE      -  Go Back To The Parent Directories"},
      {19, "^R             -  Read Both Directories Again From Disk"},
      {20, "T              -  Show The Whole Trees, Or Only The Two Directories"},
      {21, "SPACE, +, -    -  Mark This Entry, Every Newer Entry Of This Side; None"},
      {22, "                  C, M, D Then Act On Every Marked Entry Of The Side"}},
     "PRESS PAGE UP KEY FOR PREVIOUS PAGE; ESC TO QUIT"},
};

// The whole screen of a help page, built from the page's text.
Picture ExpectedPage(const PageText& page, const ColourScheme& colours) {
  // Every cell starts as a blank in the warning colour, so cells not written below are compared
  // too, both character and attribute.
  Picture cells(kScreenColumns * kScreenRows, Cell{U' ', colours.warningAttr});
  // Columns and rows count from 1, while the picture is one row after another from 0: column 6 of
  // row 2 on an 80-column screen is cell 85.
  auto put = [&cells](int column, int row, char32_t ch, std::uint8_t attr) {
    cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)] = Cell{ch, attr};
  };
  // Each char becomes one cell, so the text must be plain ASCII; the border characters go through
  // put instead.
  auto write = [&put](int column, int row, const std::string& text, std::uint8_t attr) {
    for (const char ch : text) put(column++, row, static_cast<char32_t>(ch), attr);
  };
  for (int column = 2; column < kScreenColumns; ++column) {
    put(column, 1, U'─', colours.normalAttr);
    put(column, kScreenRows, U'─', colours.normalAttr);
  }
  for (int row = 2; row < kScreenRows; ++row) {
    put(1, row, U'│', colours.normalAttr);
    put(kScreenColumns, row, U'│', colours.normalAttr);
  }
  // The corners come last because both loops above leave them out.
  put(1, 1, U'┌', colours.normalAttr);
  put(kScreenColumns, 1, U'┐', colours.normalAttr);
  put(1, kScreenRows, U'└', colours.normalAttr);
  put(kScreenColumns, kScreenRows, U'┘', colours.normalAttr);
  // Centred in columns 2 to 79: the odd blank goes to the right.
  auto centred = [&write](const std::string& text, int row, std::uint8_t attr) {
    write(2 + (78 - static_cast<int>(text.size())) / 2, row, text, attr);
  };
  // The 11 letters start at column 2 + (78 - 11) / 2 = 35, which leaves 33 blanks on the left and
  // 34 on the right.
  centred("HELP SCREEN", 3, colours.normalAttr);
  // The attribute of the page text is a fixed value and not part of the scheme, so it is expected
  // unchanged on all of them.
  for (const auto& [row, text] : page.lines) write(3, row, text, 0x60);
  centred(page.prompt, 24, colours.normalAttr);
  // The first page's row 4: the looks of the rows, each in its colour on a strip
  // of the normal colour, from column 3.
  if (&page == &kPages.front()) {
    int column = 3;
    write(column++, 4, " ", colours.normalAttr);
    for (const auto& [text, attr] : std::vector<std::pair<std::string, std::uint8_t>>{
             {" NEWER ", colours.newerAttr},
             {" OLDER ", colours.olderAttr},
             {" UNLIKE ", colours.unlikeAttr},
             {" ONE SIDE ", colours.normalAttr},
             {" NO ENTRY ", colours.listAttr},
             {" MARKED ", colours.markedAttr},
             {" BAR ", colours.barAttr},
             {" MARKED BAR ", colours.markedBarAttr}}) {
      // The blank before each label is already written. " NEWER " fills columns 4 to 10, the blank
      // after it takes 11, and " OLDER " starts at 12. All eight labels end with a blank at column
      // 78, inside the border.
      write(column, 4, text, attr);
      column += static_cast<int>(text.size());
      write(column++, 4, " ", colours.normalAttr);
    }
  }
  return cells;
}

// Stops at the first cell that differs, since one shifted line would otherwise report hundreds.
// Both pictures must have the same size, because the loop runs over the expected one.
void ExpectSameScreen(const Picture& actual, const Picture& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int column = static_cast<int>(i % kScreenColumns) + 1;
    const int row = static_cast<int>(i / kScreenColumns) + 1;
    if (actual[i] != expected[i]) {
      // Column and row are printed before std::hex takes effect, so they are decimal, while code
      // points and attributes are hexadecimal. The braces turn an attribute into an int, which
      // would otherwise print as a character.
      ADD_FAILURE() << "cell column " << column << " row " << row << ": U+" << std::hex
                    << static_cast<std::uint32_t>(actual[i].ch) << " attr " << int{actual[i].attr}
                    << ", expected U+" << static_cast<std::uint32_t>(expected[i].ch) << " attr "
                    << int{expected[i].attr};
      return;
    }
  }
}

// The number of the page a picture shows, by its prompt; 0 for none.
int PageShown(const Picture& picture) {
  std::string prompt;
  for (int column = 2; column < kScreenColumns; ++column) {
    prompt +=
        static_cast<char>(picture[static_cast<std::size_t>(23 * kScreenColumns + column - 1)].ch);
  }
  for (std::size_t page = 0; page < kPages.size(); ++page) {
    if (prompt.find(kPages[page].prompt) != std::string::npos) return static_cast<int>(page) + 1;
  }
  return 0;
}

TEST(HelpScreens, EachPageShowsItsTextCellForCellOnBothSchemes) {
  for (const auto& [monochrome, theme] : {std::pair{false, Theme::kClassic},
                                          std::pair{true, Theme::kClassic},
                                          std::pair{false, Theme::kClear}}) {
    SCOPED_TRACE(monochrome ? "monochrome" : theme == Theme::kClear ? "clear" : "colour");
    Program program(monochrome);
    // The scheme must be set before the call, and the expected page is built from the same colours
    // afterwards.
    program.state.colours = SchemeFor(monochrome, theme);
    program.keyboard.Extended(scan::kPgDn);
    program.keyboard.Extended(scan::kPgDn);
    program.keyboard.Raw(27);
    HelpScreens(program.state, program.platform);
    // Two page turns and Esc make three waits. The check is fatal because the loop below indexes
    // the screens.
    ASSERT_EQ(program.keyboard.screens.size(), 3u);
    for (std::size_t page = 0; page < kPages.size(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      ExpectSameScreen(Capture(program.keyboard.screens[page]),
                       ExpectedPage(kPages[page], program.state.colours));
    }
  }
}

TEST(HelpScreens, PageKeysTurnAndOtherKeysRedrawTheSamePage) {
  struct Case {
    const char* name;
    std::vector<int> keys;        // raw bytes before the closing Esc
    std::vector<int> pagesShown;  // the page on screen at each wait, the Esc's included
  };
  const std::vector<Case> cases = {
      {"PgUp on page 1", {0, scan::kPgUp}, {1, 1}},
      {"PgDn three times stops at page 3",
       {0, scan::kPgDn, 0, scan::kPgDn, 0, scan::kPgDn},
       {1, 2, 3, 3}},
      {"PgDn then PgUp", {0, scan::kPgDn, 0, scan::kPgUp}, {1, 2, 1}},
      {"Q and I turn like PgDn and PgUp", {'Q', 'Q', 'I', 'I'}, {1, 2, 3, 2, 1}},
      {"F1 and a letter redraw the page",
       {0, scan::kPgDn, 0, scan::kF1, 'x', 'q'},
       {1, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program program;
    for (const int key : c.keys) program.keyboard.Raw(key);
    program.keyboard.Raw(27);
    HelpScreens(program.state, program.platform);
    std::vector<int> shown;
    for (const MemoryDisplay& screen : program.keyboard.screens) {
      shown.push_back(PageShown(Capture(screen)));
    }
    EXPECT_EQ(shown, c.pagesShown);
    // Nothing may be left over: a key still queued would mean that the screens closed before the
    // final Esc.
    EXPECT_TRUE(program.keyboard.Empty());
  }
}

TEST(HelpScreens, AWheelNotchTurnsAPage) {
  Program program;
  // A letter after each notch redraws the page, and the screen is read there.
  for (const int notches : {1, 1, 1, -1, -2}) {
    // The notch itself adds no screen to the list, so five letters and the Esc give six. The third
    // notch finds the last page and stays on 3, and the two notches back from page 2 stop at page
    // 1.
    program.keyboard.Add(InputEvent::Wheel(notches, 40, 12));
    program.keyboard.Type("x");
  }
  program.keyboard.Raw(27);
  HelpScreens(program.state, program.platform);
  std::vector<int> shown;
  for (const MemoryDisplay& screen : program.keyboard.screens) {
    shown.push_back(PageShown(Capture(screen)));
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 3, 2, 1, 1}));
  EXPECT_TRUE(program.keyboard.Empty());
}

TEST(HelpScreens, EscOnAnyPageRestoresEveryCellAndLightGreyText) {
  for (const int pages : {0, 1, 2}) {
    SCOPED_TRACE("Esc after " + std::to_string(pages) + " page turns");
    Program program;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        // Letter and attribute both change from cell to cell, so a restore that is shifted or
        // incomplete shows up. The attribute wraps at 256: row 25, column 80 gives 355, stored as
        // 99.
        program.base.display.Put(column, row,
                                 Cell{static_cast<char32_t>('A' + (row * 7 + column) % 26),
                                      static_cast<std::uint8_t>(row * 11 + column)});
      }
    }
    // Any value other than 0x07 will do. It shows that leaving sets light grey rather than putting
    // back the attribute from before the call.
    program.state.screen.SetCurrentAttr(0x1E);
    const Picture before = Capture(program.base.display);
    for (int i = 0; i < pages; ++i) program.keyboard.Extended(scan::kPgDn);
    program.keyboard.Raw(27);
    HelpScreens(program.state, program.platform);
    ExpectSameScreen(Capture(program.base.display), before);
    EXPECT_EQ(program.state.screen.CurrentAttr(), 0x07);
  }
}

// Keys that the fixed pages do not name get pages of their own after them,
// eighteen lines a page from row 5, and the third page then leads on.
TEST(HelpScreens, KeysBeyondTheFixedPagesGetLaterPages) {
  // All texts are made before the first entry refers to one. Growing the vector moves its strings,
  // and a view taken earlier could then point at freed memory.
  std::vector<std::string> texts;  // what the entries' views show
  for (int i = 1; i <= kLinesPerLaterPage + 1; ++i) texts.push_back("Thing " + std::to_string(i));
  std::vector<HelpEntry> later;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    later.push_back({"X" + std::to_string(i + 1), texts[i]});
  }
  Program program;
  // Five turns show pages 1 to 5 and then page 5 again, which makes six screens with the Esc.
  for (int i = 0; i < 5; ++i) program.keyboard.Extended(scan::kPgDn);
  program.keyboard.Raw(27);
  HelpScreens(program.state, program.platform, later);
  ASSERT_EQ(program.keyboard.screens.size(), 6u);

  // With pages after it, the third page is no longer the last, so it carries the prompt that names
  // both directions.
  PageText third = kPages[2];
  third.prompt = kPages[1].prompt;
  ExpectSameScreen(Capture(program.keyboard.screens[2]),
                   ExpectedPage(third, program.state.colours));
  PageText fourth{{}, kPages[1].prompt};
  for (int i = 0; i < kLinesPerLaterPage; ++i) {
    const HelpEntry& entry = later[static_cast<std::size_t>(i)];
    std::string keys = entry.keys;
    // Pads the keys to the 15 columns of the fixed pages: "X1" gets 13 blanks before the dash. A
    // longer name would be cut here.
    keys.resize(15, ' ');
    fourth.lines.emplace_back(5 + i, keys + "-  " + std::string(entry.text));
  }
  ExpectSameScreen(Capture(program.keyboard.screens[3]),
                   ExpectedPage(fourth, program.state.colours));
  // The nineteenth entry is one more than a page holds, so it stands alone on row 5 under the last
  // page's prompt.
  const PageText fifth{{{5, "X19            -  Thing 19"}}, kPages[2].prompt};
  ExpectSameScreen(Capture(program.keyboard.screens[4]),
                   ExpectedPage(fifth, program.state.colours));
  // PgDn on the last page keeps it.
  ExpectSameScreen(Capture(program.keyboard.screens[5]),
                   ExpectedPage(fifth, program.state.colours));
}

// A text too long for the line inside the border goes on below the key
// column, cut at a space, and the lines after it move down.
TEST(HelpScreens, ALongLaterTextGoesOnBelowTheKeyColumnInsideTheBorder) {
  const std::vector<HelpEntry> later{
      {"*", "Mark Every Entry Of This Side That Differs Or Has No Partner At All Today"},
      {"U", "Undo"}};
  Program program;
  for (int i = 0; i < 3; ++i) program.keyboard.Extended(scan::kPgDn);
  program.keyboard.Raw(27);
  HelpScreens(program.state, program.platform, later);
  ASSERT_EQ(program.keyboard.screens.size(), 4u);
  // The first line ends at column 72. " Partner" would take it to column 80, where the border is,
  // so the word moves to row 6 and the next entry to row 7.
  const PageText fourth{{{5, "*              -  Mark Every Entry Of This Side That Differs Or Has No"},
                         {6, "                  Partner At All Today"},
                         {7, "U              -  Undo"}},
                        kPages[2].prompt};
  ExpectSameScreen(Capture(program.keyboard.screens[3]),
                   ExpectedPage(fourth, program.state.colours));
}

// An entry without keys is a title: its text alone, from the key column.
// The plan preview's keys follow their title, the keys of one action on one line.
TEST(HelpScreens, ThePlanPreviewsKeysFollowTheirTitleLine) {
  const std::vector<HelpEntry> later = PlanPreviewHelpEntries();
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later.front().keys, "");
  EXPECT_EQ(later.front().text, kPlanPreviewHelpTitle);
  EXPECT_EQ(later.back().keys, "ESC, ^C");
  // A title, then a line for each run of rows of one action ("ESC, ^C").
  std::size_t runs = 0;
  const auto keymap = PlanPreviewKeymap();
  for (std::size_t i = 0; i < keymap.size(); ++i) {
    // Only neighbouring rows are joined, so an action whose keys stand apart in the keymap counts
    // once for each run.
    if (i == 0 || keymap[i].action != keymap[i - 1].action) ++runs;
  }
  EXPECT_EQ(later.size(), 1 + runs);
  Program program;
  for (int i = 0; i < 3; ++i) program.keyboard.Extended(scan::kPgDn);
  program.keyboard.Raw(27);
  HelpScreens(program.state, program.platform, later);
  ASSERT_EQ(program.keyboard.screens.size(), 4u);
  PageText fourth{{{5, std::string(kPlanPreviewHelpTitle)}}, kPages[2].prompt};
  for (std::size_t i = 1; i < later.size(); ++i) {
    std::string keys = later[i].keys;
    keys.resize(15, ' ');
    // Entry i is expected on row 5 + i, which holds as long as no text wraps and all entries fit
    // on one page.
    fourth.lines.emplace_back(5 + static_cast<int>(i), keys + "-  " + std::string(later[i].text));
  }
  ExpectSameScreen(Capture(program.keyboard.screens[3]),
                   ExpectedPage(fourth, program.state.colours));
  // Compares with a literal, as the lines above were built from the same entries that the screen
  // shows. The 18 characters of the key column and dash are followed by the first three of the
  // description.
  EXPECT_EQ(fourth.lines[7].second.substr(0, 21), "SPACE          -  Lea");
}

TEST(FixedPagesName, FindsTheKeysOfTheirKeyColumnsOnly) {
  // A name must match a whole key: "LEFT ARROW" is found but "LEFT" is not, and "Display" occurs
  // just in descriptions. "-" is a key as well as the separator, and "LEFT ARROW" and "^PGUP"
  // stand on rows that have no separator.
  const std::pair<const char*, bool> cases[] = {
      {"DEL", true},       {"P", true},     {"LEFT ARROW", true}, {"RIGHT ARROW", true},
      {"ENTER KEY", true}, {"^PGUP", true}, {"BACKSPACE", true},  {"-", true},
      {"^K^U", true},      {"F2", false},   {"X", false},         {"Display", false},
      {"LEFT", false},     {"", false},
  };
  for (const auto& [name, named] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FixedPagesName(name), named);
  }
}

}  // namespace
}  // namespace sidewise
