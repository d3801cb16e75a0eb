#include "platform/event_reader.h"

namespace sidewise {

InputEvent EventReader::Next(int timeoutMs) {
  if (earlier_ == 0) return source_.WaitEvent(timeoutMs);
  --earlier_;
  InputEvent event = source_.WaitEvent(0);
  if (event.kind == EventKind::kMouse && event.action == MouseAction::kRelease) {
    event.action = MouseAction::kMotion;
  }
  return event;
}

InputEvent WaitKey(EventSource& source) {
  for (;;) {
    const InputEvent event = source.WaitEvent(kWaitForever);
    if (event.IsInput() || event.kind == EventKind::kResize) return event;
  }
}

bool EscTyped(EventSource& source) {
  for (;;) {
    const InputEvent event = source.WaitEvent(0);
    if (event.kind == EventKind::kTimeout) return false;
    if (event.IsKey(KeyName::kEsc) || event == InputEvent::Ctrl('C')) return true;
  }
}

}  // namespace sidewise
