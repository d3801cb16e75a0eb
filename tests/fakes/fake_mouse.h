#pragma once
// A mouse whose position and button the test sets (or a script of events drives).

#include "platform/mouse.h"

namespace sidewise::testing {

class FakeMouse : public Mouse {
 public:
  bool present = false;
  int buttons = 2;
  PointerState pointer;
  bool shown = false;

  // Puts the pointer on a cell (1-based column and row).
  void MoveToCell(int column, int row) {
    pointer.column = column;
    pointer.row = row;
  }

  [[nodiscard]] bool DriverPresent() override { return present; }
  [[nodiscard]] int Reset() override { return present ? buttons : 0; }
  void ShowPointer() override { shown = true; }
  void HidePointer() override { shown = false; }
  [[nodiscard]] PointerState State() override { return pointer; }
  void SetPosition(int column, int row) override { MoveToCell(column, row); }
  void SetXRange(int, int) override {}
  void SetYRange(int, int) override {}
};

}  // namespace sidewise::testing
