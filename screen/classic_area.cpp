#include "screen/classic_area.h"

namespace sidewise {

namespace {

ScreenArea AreaAt(const Layout& layout, Edge edge) {
  return {layout.boxShift, edge == Edge::kBottom ? layout.bottomShift : 0, kMinColumns,
          kClassicRows};
}

}  // namespace

PointerState ShiftedMouse::State() {
  PointerState state = mouse_.State();
  state.column -= xShift_;
  state.row -= yShift_;
  return state;
}

void ShiftedMouse::SetXRange(int lowest, int highest) {
  mouse_.SetXRange(lowest + xShift_, highest + xShift_);
}

void ShiftedMouse::SetYRange(int lowest, int highest) {
  mouse_.SetYRange(lowest + yShift_, highest + yShift_);
}

ClassicArea::ClassicArea(ProgramState& state, Platform& platform, Edge edge)
    : screen_(state.screen),
      saved_(state.screen.Area()),
      mouse_(platform.mouse, AreaAt(state.layout, edge).columnShift,
             AreaAt(state.layout, edge).rowShift),
      platform_{platform.display, platform.events, mouse_,           platform.clock,
                platform.files,   platform.printer,  platform.editor} {
  screen_.SetArea(AreaAt(state.layout, edge));
}

ClassicArea::~ClassicArea() { screen_.SetArea(saved_); }

}  // namespace sidewise
