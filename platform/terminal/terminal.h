#pragma once
// The real screen, input events and mouse: a terminal through ncursesw. The grid
// is kept in memory and only the cells that changed are sent, when the program
// waits for a key or pauses.

#include <chrono>
#include <deque>
#include <string>

#include "platform/input_event.h"
#include "platform/memory_display.h"
#include "platform/mouse.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_restore.h"

struct screen;  // ncurses' SCREEN

namespace sidewise {

class Terminal : public MemoryDisplay, public EventSource, public Mouse {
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
  // event is Esc.
  void Restore();

  [[nodiscard]] bool Monochrome() const override;
  // The terminal's size, at least 80 x 25.
  [[nodiscard]] ScreenSize Size() const override;
  void Flush() override;
  void Bell() override;

  // Blocks in poll until input, a resize or the time-out.
  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override;
  [[nodiscard]] int Arrived() override;

  void LetEscThroughWhileHidden(bool through) override;
  [[nodiscard]] bool EscStandsAlone() override;
  // Restores the terminal as at the end, stops the process with SIGTSTP's
  // default action, and on SIGCONT takes the terminal again and redraws the
  // whole grid at the terminal's size then.
  void Suspend() override;

  [[nodiscard]] bool DriverPresent() override;
  [[nodiscard]] int Reset() override;
  void ShowPointer() override;
  void HidePointer() override;
  [[nodiscard]] PointerState State() override;
  void SetPosition(int column, int row) override;
  void SetXRange(int lowest, int highest) override;
  void SetYRange(int lowest, int highest) override;

 private:
  struct Range {
    int lowest;
    int highest;
  };

  void SetUpColours();
  void SetUpMouse();
  void GiveBackModes();
  [[nodiscard]] bool TooSmall() const;
  void ShowSizeMessage();
  void DrawGrid();
  void ShowCursor(bool visible);
  [[nodiscard]] InputEvent Deliver();
  bool ReadInput(int milliseconds);
  void WaitForInputOrResize(int milliseconds);
  [[nodiscard]] bool SwallowEscapeSequence();
  bool TakeRestOfSequence(std::string sequence, std::chrono::steady_clock::time_point deadline,
                          bool typedWhenCut);
  void TakeKey(bool isKeyCode, wint_t value);
  void ReadMouseEvents();
  void OnResize();
  void FollowSizeChange();
  void HangUpIfInputGone();
  void PlacePointer(int column, int row);

  ::screen* screen_ = nullptr;
  bool active_ = false;
  ColourMode colourMode_ = ColourMode::kMonochrome;
  bool mouse_ = false;       // mouse reporting is on
  std::deque<InputEvent> events_;  // events read but not yet delivered
  bool escThroughWhileHidden_ = false;
  // The last input was an Esc with nothing behind it, taken as the Esc key at
  // that time; the rest of a split sequence may still follow.
  bool loneEsc_ = false;
  std::chrono::steady_clock::time_point loneEscAt_{};
  bool restAfterLoneEsc_ = false;  // ... and it did: that Esc was no Esc key
  PointerState pointer_;
  Range xRange_{1, 80};  // columns
  Range yRange_{1, 25};  // rows
  // What the terminal shows now, so that an unchanged grid costs nothing.
  bool redrawAll_ = true;
  bool sizeMessageShown_ = false;
  int cursorShown_ = -1;  // curs_set state: -1 unknown, 0 hidden, 1 shown
  decltype(cells_) shown_{};
  ScreenSize shownGrid_{0, 0};
  int shownCursorColumn_ = 0;
  int shownCursorRow_ = 0;
  bool shownCursorVisible_ = false;
};

}  // namespace sidewise
