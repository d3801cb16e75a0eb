#pragma once
// The real screen, keyboard and mouse: a terminal through ncursesw. The grid
// is kept in memory and only the cells that changed are sent, when the program
// waits for a key or pauses.

#include <deque>

#include "platform/keyboard.h"
#include "platform/memory_display.h"
#include "platform/mouse.h"

namespace sidewise {

class Terminal : public MemoryDisplay, public Keyboard, public Mouse {
 public:
  // Takes over the terminal; `wantMouse` false keeps mouse reporting off.
  explicit Terminal(bool wantMouse);
  // Gives the terminal back in its normal mode.
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Gives the terminal back now (also safe to call twice).
  void Restore();

  [[nodiscard]] bool Monochrome() const override;
  void Flush() override;

  [[nodiscard]] bool KeyWaiting() override;
  [[nodiscard]] int ReadRawKey() override;

  [[nodiscard]] bool DriverPresent() override;
  [[nodiscard]] int Reset() override;
  void ShowPointer() override;
  void HidePointer() override;
  [[nodiscard]] PointerState State() override;
  void SetPosition(int x, int y) override;
  [[nodiscard]] int LeftReleases() override;
  void SetXRange(int lowest, int highest) override;
  void SetYRange(int lowest, int highest) override;
  void SetTextPointer(int firstScanLine, int lastScanLine) override;

 private:
  bool active_ = false;
  bool monochrome_ = false;
  bool mouse_ = false;
  std::deque<int> pending_;  // raw key bytes read but not yet returned
  PointerState pointer_;
  int releases_ = 0;
};

// Installs handlers that give the terminal back on SIGINT, SIGTERM and SIGHUP
// and on a crash, then end the program.
void InstallTerminalRestoreHandlers();

}  // namespace sidewise
