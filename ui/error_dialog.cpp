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

void ShowError(const Canvas& canvas, EventSource& events, Clock& clock, MessageCode code) {
  ShowError(canvas, events, clock, code, {});
}

void ShowError(const Canvas& outer, EventSource& events, Clock& clock, MessageCode code,
               std::string_view detail) {
  const std::string_view text = TextOfCode(code);
  if (text.empty()) return;
  ClassicArea area(outer, Edge::kBottom);
  const Canvas& canvas = area.canvas();

  CellBuffer saved;
  OpenMessageBox(canvas, saved, canvas.colours.errorAttr,
                 {"ERROR", text, "PRESS ANY KEY TO CONTINUE", detail});
  canvas.Flush();

  // Any key closes the box, and so does a click, but not one made before it opened.
  EventReader reader(events);
  for (;;) {
    const InputEvent event = reader.Next();
    if (event.IsInput() || event.kind == EventKind::kResize) break;
    if (canvas.mousePresent && event.kind == EventKind::kMouse &&
        event.action == MouseAction::kRelease) {
      Pause(canvas, clock, kClickPause);
      break;
    }
  }
  CloseMessageBox(canvas, saved);
}

}  // namespace sidewise
