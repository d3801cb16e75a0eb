#include "screen/frame.h"

namespace sidewise {

void DrawFrame(ProgramState& state) {
  state.screen.SetTextColours(7, 0);
  state.screen.ClearScreen();
  // The list areas, empty.
  state.screen.ScrollWindow(kScrollUp, 0, 0, 5, 38, 17, state.colours.listAttr);
  state.screen.ScrollWindow(kScrollUp, 0, 41, 5, 79, 17, state.colours.listAttr);
}

void DrawMouseLabels(ProgramState&) {}

}  // namespace sidewise
