#pragma once
// The 80 x 25 area where a box, menu or prompt of the classic screen stands on
// a larger screen: centred across the width, at the top or the bottom edge.
// While a ClassicArea lives, the screen primitives and the mouse of its
// canvas work in that area's own cells, so the box keeps its classic shape.
// On a screen of 24 rows the area keeps its 25: at the top edge its row 25 is
// off the screen, at the bottom edge its row 1; no box uses the row it loses.

#include "screen/canvas.h"

namespace sidewise {

enum class Edge { kTop, kBottom };

// A mouse that reports and takes positions relative to a shifted area, in cells.
class ShiftedMouse : public Mouse {
 public:
  ShiftedMouse(Mouse& mouse, int xShift, int yShift)
      : mouse_(mouse), xShift_(xShift), yShift_(yShift) {}

  [[nodiscard]] bool DriverPresent() override { return mouse_.DriverPresent(); }
  [[nodiscard]] int Reset() override { return mouse_.Reset(); }
  void ShowPointer() override { mouse_.ShowPointer(); }
  void HidePointer() override { mouse_.HidePointer(); }
  [[nodiscard]] PointerState State() override;
  void SetPosition(int column, int row) override {
    mouse_.SetPosition(column + xShift_, row + yShift_);
  }
  void SetXRange(int lowest, int highest) override;
  void SetYRange(int lowest, int highest) override;
  // The area moved: positions are relative to its new place.
  void Shift(int xShift, int yShift) {
    xShift_ = xShift;
    yShift_ = yShift;
  }

 private:
  Mouse& mouse_;
  int xShift_;
  int yShift_;
};

// While it lives, the screen primitives work on the whole grid again (for an
// operation that a box runs).
class WholeScreen {
 public:
  explicit WholeScreen(Screen& screen) : screen_(screen), saved_(screen.Area()) {
    screen.SetArea({});
  }
  ~WholeScreen() { screen_.SetArea(saved_); }
  WholeScreen(const WholeScreen&) = delete;
  WholeScreen& operator=(const WholeScreen&) = delete;

 private:
  Screen& screen_;
  ScreenArea saved_;
};

class ClassicArea {
 public:
  ClassicArea(const Canvas& canvas, Edge edge);
  ~ClassicArea();
  ClassicArea(const ClassicArea&) = delete;
  ClassicArea& operator=(const ClassicArea&) = delete;

  // The canvas whose mouse works in the area.
  [[nodiscard]] const Canvas& canvas() const { return canvas_; }

  // Moves the area to its place on the layout as it is now (after a resize),
  // and the screen primitives and the mouse with it.
  void Follow();

 private:
  Edge edge_;
  Screen& screen_;
  ScreenArea saved_;
  ShiftedMouse mouse_;
  Canvas canvas_;
};

}  // namespace sidewise
