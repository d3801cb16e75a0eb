#pragma once
// Everything the program needs from outside, handed to every operation beside
// the program state.

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/editor.h"
#include "platform/files.h"
#include "platform/input_event.h"
#include "platform/mouse.h"
#include "platform/printer_port.h"
#include "platform/trash.h"

namespace sidewise {

struct Platform {
  Display& display;
  EventSource& events;
  Mouse& mouse;
  Clock& clock;
  Files& files;
  PrinterPort& printer;
  Editor& editor;
  Trash& trash;
};

// Waits that long, after the screen has been brought up to date.
inline void Pause(Platform& platform, int milliseconds) {
  platform.display.Flush();
  platform.clock.Pause(milliseconds);
}

}  // namespace sidewise
