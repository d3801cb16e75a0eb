#include "help/help_screens.h"

#include "help/help_pages.h"
#include "platform/event_reader.h"

namespace sidewise {

namespace {

// The pages fill the screen: a border round it, the title on row 3, the
// prompt on the row above the bottom border (row 24 of 25).
constexpr int kTitleRow = 3;
constexpr int kPromptAbove = 1;
constexpr int kTextColumn = 3;
// The centred texts stand in the cells inside the border.
constexpr int kInnerColumn = 2;
// The window cleared before each page: 0-based from row 2 and column 2 to
// three rows and two columns before the edges (rows 2 to 22, columns 2 to 78 of 80 x 25).
constexpr int kClearLeft = 2;
constexpr int kClearTop = 2;
constexpr int kClearRightFromEdge = 2;
constexpr int kClearBottomFromEdge = 3;

using keychar::kEsc;
constexpr int kPageDownCode = scan::kPgDn;  // also the character "Q"
constexpr int kPageUpCode = scan::kPgUp;    // also the character "I"

// The help lines are black on brown on either kind of screen.
constexpr int kLineForeground = 0;
constexpr int kLineBackground = 6;

void DrawPage(ProgramState& state, int page) {
  Screen& screen = state.screen;
  const ColourScheme& colours = state.colours;
  const int columns = screen.Columns();
  const int rows = screen.Rows();
  const int innerWidth = columns - 2;
  screen.ScrollWindow(kScrollUp, 0, kClearLeft, kClearTop, columns - kClearRightFromEdge,
                      rows - kClearBottomFromEdge, colours.warningAttr);
  screen.DrawBox('S', 'S', 1, 1, columns, rows, colours.normalAttr);
  screen.WriteCentred("HELP SCREEN", kInnerColumn, kTitleRow, innerWidth, colours.warningAttr,
                      colours.normalAttr);
  screen.SetTextColours(kLineForeground, kLineBackground);
  const HelpPage& text = kHelpPages[static_cast<std::size_t>(page - 1)];
  for (const HelpLine& line : text.lines) {
    screen.MoveCursor(kTextColumn, line.row);
    screen.WriteText(line.text);
  }
  screen.WriteCentred(text.prompt, kInnerColumn, rows - kPromptAbove, innerWidth,
                      colours.warningAttr, colours.normalAttr);
}

// Reads one key; an extended key gives its second code.
int ReadCode(EventSource& events) {
  return WaitPcKey(events).code;
}

}  // namespace

void HelpScreens(ProgramState& state, Platform& platform) {
  Screen& screen = state.screen;
  CellBuffer saved;
  const int columns = screen.Columns();
  const int rows = screen.Rows();
  screen.SaveAndClear(saved, 1, 1, columns, rows, state.colours.warningAttr);
  int page = 1;
  while (page >= 1 && page <= 3) {
    DrawPage(state, page);
    const int code = ReadCode(platform.events);
    if (code == kEsc) {
      page = 0;
    } else if (code == kPageDownCode) {
      page = page == 3 ? 3 : page + 1;
    } else if (code == kPageUpCode) {
      page = page == 1 ? 1 : page - 1;
    }
    screen.SetTextColours(7, 0);
  }
  screen.RestoreCells(saved, 1, 1, columns, rows);
}

}  // namespace sidewise
