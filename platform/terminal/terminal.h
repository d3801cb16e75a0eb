#pragma once
// The real screen, keyboard and mouse: a terminal through ncursesw. The grid
// is kept in memory and only the cells that changed are sent, when the program
// waits for a key or pauses.

#include <deque>

#include "platform/keyboard.h"
#include "platform/memory_display.h"
#include "platform/mouse.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_restore.h"

struct screen;  // ncurses' SCREEN

namespace sidewise {

class Terminal : public MemoryDisplay, public Keyboard, public Mouse {
 public:
  // Takes over the terminal on standard input and output; `wantMouse` false
  // keeps mouse reporting off. Throws std::runtime_error when there is no
  // usable terminal.
  explicit Terminal(bool wantMouse);
  // Gives the terminal back in its normal mode.
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Gives the terminal back now (also safe to call twice). Afterwards every
  // key read is Esc.
  void Restore();

  [[nodiscard]] bool Monochrome() const override;
  void Flush() override;
  void Bell() override;

  [[nodiscard]] bool KeyWaiting() override;
  [[nodiscard]] int ReadRawKey() override;
  void LetEscThroughWhileHidden(bool through) override;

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
  struct Range {
    int lowest;
    int highest;
  };

  void SetUpColours();
  void SetUpMouse();
  [[nodiscard]] bool TooSmall() const;
  void ShowSizeMessage();
  void DrawGrid();
  void ShowCursor(bool visible);
  void ReadInput(int milliseconds);
  [[nodiscard]] bool SwallowEscapeSequence();
  void TakeKey(bool isKeyCode, wint_t value);
  void ReadMouseEvents();
  void OnResize();
  void FollowSizeChange();
  void HangUpIfInputGone();
  void PlacePointer(int x, int y);

  ::screen* screen_ = nullptr;
  bool active_ = false;
  ColourMode colourMode_ = ColourMode::kMonochrome;
  bool mouse_ = false;       // mouse reporting is on
  std::deque<int> pending_;  // raw key bytes read but not yet returned
  bool escThroughWhileHidden_ = false;
  PointerState pointer_;
  Range xRange_{0, 639};
  Range yRange_{0, 199};
  int releases_ = 0;
  // What the terminal shows now, so that an unchanged grid costs nothing.
  bool redrawAll_ = true;
  bool sizeMessageShown_ = false;
  int cursorShown_ = -1;  // curs_set state: -1 unknown, 0 hidden, 1 shown
  decltype(cells_) shown_{};
  int shownCursorColumn_ = 0;
  int shownCursorRow_ = 0;
  bool shownCursorVisible_ = false;
};

}  // namespace sidewise
