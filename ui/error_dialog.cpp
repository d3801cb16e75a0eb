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
  const BoxText box{"ERROR", text, "PRESS ANY KEY TO CONTINUE", detail};
  const auto draw = [&] { OpenMessageBox(canvas, saved, canvas.colours.errorAttr, box); };
  draw();
  const BoxLayer layer(canvas.layers, [&] {
    area.Follow();
    draw();
  });
  canvas.Flush();

  // Any key closes the box, and so does a click, but not one made before it
  // opened; a resize lays it out anew over the main screen (before the main
  // screen shows there is nothing to lay out, and it closes the box).
  EventReader reader(events);
  for (;;) {
    const InputEvent event = reader.Next();
    if (event.kind == EventKind::kResize && canvas.LayOutAnew()) continue;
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
