#include "help/help_screens.h"

#include "help/help_pages.h"

namespace sidewise {

namespace {

constexpr int kTitleRow = 3;
constexpr int kPromptRow = 24;
constexpr int kTextColumn = 3;
// The centred texts stand in the cells inside the border.
constexpr int kInnerColumn = 2;
constexpr int kInnerWidth = kScreenColumns - 2;
// The window cleared before each page: 0-based rows 2 to 22, columns 2 to 78.
constexpr int kClearLeft = 2;
constexpr int kClearTop = 2;
constexpr int kClearRight = 78;
constexpr int kClearBottom = 22;

using keychar::kEsc;
constexpr int kPageDownCode = scan::kPgDn;  // also the character "Q"
constexpr int kPageUpCode = scan::kPgUp;    // also the character "I"

// The help lines are black on brown on either kind of screen.
constexpr int kLineForeground = 0;
constexpr int kLineBackground = 6;

void DrawPage(ProgramState& state, int page) {
  Screen& screen = state.screen;
  const ColourScheme& colours = state.colours;
  screen.ScrollWindow(kScrollUp, 0, kClearLeft, kClearTop, kClearRight, kClearBottom,
                      colours.warningAttr);
  screen.DrawBox('S', 'S', 1, 1, kScreenColumns, kScreenRows, colours.normalAttr);
  screen.WriteCentred("HELP SCREEN", kInnerColumn, kTitleRow, kInnerWidth, colours.warningAttr,
                      colours.normalAttr);
  screen.SetTextColours(kLineForeground, kLineBackground);
  const HelpPage& text = kHelpPages[static_cast<std::size_t>(page - 1)];
  for (const HelpLine& line : text.lines) {
    screen.MoveCursor(kTextColumn, line.row);
    screen.WriteText(line.text);
  }
  screen.WriteCentred(text.prompt, kInnerColumn, kPromptRow, kInnerWidth, colours.warningAttr,
                      colours.normalAttr);
}

// Reads one key; an extended key gives its second code.
int ReadCode(Keyboard& keyboard) {
  const int key = keyboard.ReadRawKey();
  return key == 0 ? keyboard.ReadRawKey() : key;
}

}  // namespace

void HelpScreens(ProgramState& state, Platform& platform) {
  Screen& screen = state.screen;
  CellBuffer saved;
  screen.SaveAndClear(saved, 1, 1, kScreenColumns, kScreenRows, state.colours.warningAttr);
  int page = 1;
  while (page >= 1 && page <= 3) {
    DrawPage(state, page);
    const int code = ReadCode(platform.keyboard);
    if (code == kEsc) {
      page = 0;
    } else if (code == kPageDownCode) {
      page = page == 3 ? 3 : page + 1;
    } else if (code == kPageUpCode) {
      page = page == 1 ? 1 : page - 1;
    }
    screen.SetTextColours(7, 0);
  }
  screen.RestoreCells(saved, 1, 1, kScreenColumns, kScreenRows);
}

}  // namespace sidewise
