#include "fileops/messages.h"

#include <string_view>

#include "fileops/message_texts.h"

namespace sidewise {

namespace {
constexpr int kBoxColumn = 15;
constexpr int kBoxRow = 20;
constexpr int kBoxWidth = 50;
constexpr int kBoxHeight = 6;
constexpr int kTextColumn = 16;
constexpr int kTextWidth = 48;
constexpr int kTitleRow = 21;
constexpr int kMessageRow = 22;
constexpr int kPromptRow = 24;
constexpr int kClickPause = 150;
}  // namespace

void ShowError(ProgramState& state, Platform& platform, MessageCode code) {
  const std::string_view text = TextOfCode(code);
  if (text.empty()) return;
  // A click made before the box opened must not close it.
  if (state.mousePresent) (void)platform.mouse.LeftReleases();

  Screen& screen = state.screen;
  const ColourScheme& colours = state.colours;
  CellBuffer saved;
  screen.SaveAndClear(saved, kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight, colours.errorAttr);
  screen.DrawBox('S', 'S', kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight, colours.normalAttr);
  screen.WriteCentred("ERROR", kTextColumn, kTitleRow, kTextWidth, colours.errorAttr,
                      colours.normalAttr);
  screen.WriteCentred("PRESS ANY KEY TO CONTINUE", kTextColumn, kPromptRow, kTextWidth,
                      colours.errorAttr, colours.normalAttr);
  screen.WriteCentred(text, kTextColumn, kMessageRow, kTextWidth, colours.errorAttr,
                      colours.normalAttr);
  platform.display.Flush();

  bool clicked = false;
  while (!platform.keyboard.KeyWaiting()) {
    if (state.mousePresent && platform.mouse.LeftReleases() > 0) {
      clicked = true;
      break;
    }
  }
  if (clicked) {
    Pause(platform, kClickPause);
  } else if (platform.keyboard.ReadRawKey() == 0) {
    (void)platform.keyboard.ReadRawKey();
  }
  screen.RestoreCells(saved, kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight);
}

}  // namespace sidewise
