#pragma once
// What a dialog or a box draws on: the screen, where the main screen stands,
// the colours and the mouse (and whether there is one); never the comparison
// or the rest of the program.

#include "platform/clock.h"
#include "platform/mouse.h"
#include "screen/box_layers.h"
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
  // The boxes open over the main screen, for a resize; none in a test of one box alone.
  BoxLayers* layers = nullptr;

  // Brings the terminal up to date with the grid.
  void Flush() const { screen.display().Flush(); }
  // After a resize: the main screen and every box open laid out anew (each
  // box's own redraw included); false when there is no main screen to lay out.
  bool LayOutAnew() const { return layers != nullptr && layers->LayOutAnew(); }
};

// Waits that long, after the screen has been brought up to date.
inline void Pause(const Canvas& canvas, Clock& clock, int milliseconds) {
  canvas.Flush();
  clock.Pause(milliseconds);
}

}  // namespace sidewise
