/*
 * Opens a box with the code's text, waits for a key or a click, and puts the covered cells back. A
 * code without a text returns before anything is drawn. The short form passes an empty detail.
 */
#include "fileops/messages.h"

#include <string_view>

#include "fileops/message_box.h"
#include "fileops/message_texts.h"

namespace sidewise {

namespace {
constexpr int kClickPause = 150;
}  // namespace

void ShowError(ProgramState& state, Platform& platform, MessageCode code) {
  ShowError(state, platform, code, {});
}

void ShowError(ProgramState& state, Platform& platform, MessageCode code,
               std::string_view detail) {
  const std::string_view text = TextOfCode(code);
  if (text.empty()) return;
  // A click made before the box opened must not close it.
  if (state.mousePresent) (void)platform.mouse.LeftReleases();

  CellBuffer saved;
  OpenMessageBox(state, saved, state.colours.errorAttr,
                 {"ERROR", text, "PRESS ANY KEY TO CONTINUE", detail});
  platform.display.Flush();

  bool clicked = false;
  // Polls instead of blocking on the keyboard, since a click may end the wait too.
  while (!platform.keyboard.KeyWaiting()) {
    if (state.mousePresent && platform.mouse.LeftReleases() > 0) {
      clicked = true;
      break;
    }
  }
  // The key that closes the box is consumed here; a first read of 0 announces a second value,
  // which must go too or the next reader would get it.
  if (clicked) {
    Pause(platform, kClickPause);
  } else if (platform.keyboard.ReadRawKey() == 0) {
    (void)platform.keyboard.ReadRawKey();
  }
  CloseMessageBox(state, saved);
}

}  // namespace sidewise
