#pragma once
// The mouse as the PC mouse driver answers: positions in driver units, 8 to a
// cell and counted from 0 (x = 8 * (column - 1), y = 8 * (row - 1)).

namespace sidewise {

struct PointerState {
  int buttons = 0;  // bit 0: the left button is held
  int x = 0;
  int y = 0;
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
  [[nodiscard]] virtual PointerState State() = 0;
  virtual void SetPosition(int x, int y) = 0;
  virtual void SetXRange(int lowest, int highest) = 0;
  virtual void SetYRange(int lowest, int highest) = 0;
  virtual void SetTextPointer(int firstScanLine, int lastScanLine) = 0;
};

}  // namespace sidewise
