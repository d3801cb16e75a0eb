/*
 * Gives a box its own coordinates by moving the screen's area and the mouse by the same shift.
 * ClassicArea saves the area it finds and puts it back when destroyed, so nested ones must end in
 * reverse order.
 */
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
  // With a column shift of 20, column 25 of the screen is reported as 5; the setters add the shift
  // instead.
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

ClassicArea::ClassicArea(const Canvas& canvas, Edge edge)
    : edge_(edge),
      screen_(canvas.screen),
      saved_(canvas.screen.Area()),
      mouse_(canvas.mouse, AreaAt(canvas.layout, edge).columnShift,
             AreaAt(canvas.layout, edge).rowShift),
      canvas_{canvas.screen, canvas.layout, canvas.colours, mouse_, canvas.mousePresent,
              canvas.layers} {
  screen_.SetArea(AreaAt(canvas.layout, edge));
}

// The saved area stays untouched, so the destructor still restores the one from before.
void ClassicArea::Follow() {
  const ScreenArea area = AreaAt(canvas_.layout, edge_);
  mouse_.Shift(area.columnShift, area.rowShift);
  screen_.SetArea(area);
}

ClassicArea::~ClassicArea() { screen_.SetArea(saved_); }

}  // namespace sidewise
