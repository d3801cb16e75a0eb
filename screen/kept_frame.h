#pragma once
// The main screen's fixed frame as it was last drawn, with everything it was
// drawn from: while none of that changes, the render copies its cells instead
// of drawing the frame again.

#include <cstdint>
#include <string>

#include "platform/display.h"
#include "screen/screen.h"

namespace sidewise {

// What the frame is drawn from; equal inputs draw equal frames.
struct FrameInputs {
  int columns = 0;  // the grid the frame fills
  int rows = 0;
  ScreenSize laidOutFor;  // the size of the layout (LayoutFor), which fixes every place
  std::string leftPath;
  std::string rightPath;
  std::string helpLabel;
  bool mousePresent = false;
  std::uint8_t listAttr = 0;
  friend bool operator==(const FrameInputs&, const FrameInputs&) = default;
};

struct KeptFrame {
  FrameInputs inputs;
  CellBuffer cells;  // the whole grid, row by row, as the frame left it
  int cursorColumn = 1;
  int cursorRow = 1;
  std::uint8_t attr = 0;  // the current attribute the frame left
};

}  // namespace sidewise
