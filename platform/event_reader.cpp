#include "platform/event_reader.h"

namespace sidewise {

namespace {

// The event as the one waiting gets it: Ctrl+Z suspends the program, and the
// screen is to be laid out anew once it is back.
InputEvent Taken(EventSource& source, const InputEvent& event, CtrlZ ctrlZ = CtrlZ::kSuspends) {
  if (ctrlZ == CtrlZ::kIsAKey || event != kSuspendKey) return event;
  source.Suspend();
  return InputEvent::Resize();
}

}  // namespace

InputEvent EventReader::Next(int timeoutMs) {
  if (earlier_ == 0) return Taken(source_, source_.WaitEvent(timeoutMs));
  --earlier_;
  InputEvent event = source_.WaitEvent(0);
  if (event.kind == EventKind::kMouse && event.action == MouseAction::kRelease) {
    event.action = MouseAction::kMotion;
  }
  return Taken(source_, event);
}

InputEvent WaitKey(EventSource& source, CtrlZ ctrlZ) {
  for (;;) {
    const InputEvent event = Taken(source, source.WaitEvent(kWaitForever), ctrlZ);
    if (event.IsInput() || event.kind == EventKind::kResize || event.kind == EventKind::kWheel) {
      return event;
    }
  }
}

bool EscTyped(EventSource& source) {
  for (;;) {
    const InputEvent event = Taken(source, source.WaitEvent(0));
    if (event.kind == EventKind::kTimeout) return false;
    if (event.IsKey(KeyName::kEsc) || event == InputEvent::Ctrl('C')) return true;
  }
}

bool KeyTyped(EventSource& source) {
  bool typed = false;
  for (int come = source.Arrived(); come > 0; --come) {
    typed = Taken(source, source.WaitEvent(0)).IsInput() || typed;
  }
  return typed;
}

}  // namespace sidewise
