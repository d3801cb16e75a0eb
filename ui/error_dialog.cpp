#include "ui/messages.h"

#include <string_view>

#include "platform/event_reader.h"
#include "screen/classic_area.h"
#include "ui/message_box.h"
#include "ui/message_texts.h"

namespace sidewise {

namespace {
constexpr int kClickPause = 150;
}  // namespace

void ShowError(ProgramState& state, Platform& platform, MessageCode code) {
  ShowError(state, platform, code, {});
}

void ShowError(ProgramState& state, Platform& outer, MessageCode code,
               std::string_view detail) {
  const std::string_view text = TextOfCode(code);
  if (text.empty()) return;
  ClassicArea area(state, outer, Edge::kBottom);
  Platform& platform = area.platform();

  CellBuffer saved;
  OpenMessageBox(state, saved, state.colours.errorAttr,
                 {"ERROR", text, "PRESS ANY KEY TO CONTINUE", detail});
  platform.display.Flush();

  // Any key closes the box, and so does a click, but not one made before it opened.
  EventReader reader(platform.events);
  for (;;) {
    const InputEvent event = reader.Next();
    if (event.IsInput() || event.kind == EventKind::kResize) break;
    if (state.mousePresent && event.kind == EventKind::kMouse &&
        event.action == MouseAction::kRelease) {
      Pause(platform, kClickPause);
      break;
    }
  }
  CloseMessageBox(state, saved);
}

}  // namespace sidewise
