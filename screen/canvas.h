#pragma once
// What a dialog or a box draws on: the screen, where the main screen stands,
// the colours and the mouse (and whether there is one); never the comparison
// or the rest of the program.

#include "platform/clock.h"
#include "platform/mouse.h"
#include "screen/colour_scheme.h"
#include "screen/layout.h"
#include "screen/screen.h"

namespace sidewise {

struct Canvas {
  Screen& screen;
  const Layout& layout;
  const ColourScheme& colours;
  Mouse& mouse;
  bool mousePresent = false;

  // Brings the terminal up to date with the grid.
  void Flush() const { screen.display().Flush(); }
};

// Waits that long, after the screen has been brought up to date.
inline void Pause(const Canvas& canvas, Clock& clock, int milliseconds) {
  canvas.Flush();
  clock.Pause(milliseconds);
}

}  // namespace sidewise
