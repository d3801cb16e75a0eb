#pragma once
// A mouse that plays a script of pointer states, one each time the program
// asks for the release count and got none, so that a waiting loop sees the
// pointer move, the button go down and clicks happen. When the script has run
// out it types Esc, so that a main loop under test ends.

#include <deque>

#include "tests/fakes/fake_keyboard.h"
#include "tests/fakes/fake_mouse.h"

namespace sidewise::testing {

class ScriptedMouse : public FakeMouse {
 public:
  struct Frame {
    int column;  // 1-based cell under the pointer
    int row;
    bool held = false;  // the left button is down
    int releases = 0;   // left-button releases that happen in this frame
  };

  explicit ScriptedMouse(FakeKeyboard& keyboard) : keyboard_(keyboard) { present = true; }

  void Add(Frame frame) { frames_.push_back(frame); }
  void MoveTo(int column, int row) { Add({column, row}); }
  void ClickAt(int column, int row) { Add({column, row, false, 1}); }
  [[nodiscard]] bool Done() const { return frames_.empty(); }

  [[nodiscard]] int LeftReleases() override {
    const int count = releases;
    releases = 0;
    // A frame with a click stays in place while the click is handled.
    if (count == 0) Advance();
    return count;
  }

 private:
  void Advance() {
    if (frames_.empty()) {
      if (!typedEsc_ && keyboard_.Empty()) {
        keyboard_.Raw(27);
        typedEsc_ = true;
      }
      return;
    }
    const Frame frame = frames_.front();
    frames_.pop_front();
    MoveToCell(frame.column, frame.row);
    pointer.buttons = frame.held ? 1 : 0;
    releases = frame.releases;
  }

  FakeKeyboard& keyboard_;
  std::deque<Frame> frames_;
  bool typedEsc_ = false;
};

}  // namespace sidewise::testing
