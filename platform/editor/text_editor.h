#pragma once
// The built-in full-screen text editor with WordStar-style commands.

#include "platform/editor.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace sidewise {

class TextEditor : public Editor {
 public:
  TextEditor(Display& display, Keyboard& keyboard) : display_(display), keyboard_(keyboard) {}
  [[nodiscard]] EditOutcome RunEditor(const std::string& path) override;

 private:
  Display& display_;
  Keyboard& keyboard_;
};

}  // namespace sidewise
