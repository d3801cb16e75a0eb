#pragma once
// The mouse pointer as the program places and asks for it, in cells; what it
// does comes as input events (see input_event.h).

namespace sidewise {

struct PointerState {
  int buttons = 0;  // bit 0: the left button is held
  int column = 1;   // the cell under the pointer, 1-based
  int row = 1;
};

class Mouse {
 public:
  virtual ~Mouse() = default;

  // True when a driver is installed at all.
  [[nodiscard]] virtual bool DriverPresent() = 0;
  // Resets the driver; returns its number of buttons, 0 when none answers.
  [[nodiscard]] virtual int Reset() = 0;
  virtual void ShowPointer() = 0;
  virtual void HidePointer() = 0;
  // Where the pointer stands, as of the last mouse event read.
  [[nodiscard]] virtual PointerState State() = 0;
  virtual void SetPosition(int column, int row) = 0;
  // The columns and rows the pointer keeps within.
  virtual void SetXRange(int lowest, int highest) = 0;
  virtual void SetYRange(int lowest, int highest) = 0;
};

}  // namespace sidewise
