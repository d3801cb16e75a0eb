#pragma once
// Scripted keys that note, whenever a key is read, the screen and the message
// of the error or warning box on it, to see afterwards what a prompt, dialog or
// page showed. The second code of an extended key is read with its key and
// notes nothing more.

#include <string>
#include <vector>

#include "platform/memory_display.h"
#include "tests/fakes/fake_keyboard.h"

namespace sidewise::testing {

// The trimmed text of columns 16 to 63 of a row.
inline std::string BoxLine(const Display& display, int row) {
  std::string text;
  for (int column = 16; column <= 63; ++column)
    text += static_cast<char>(display.Get(column, row).ch);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The message or question of the error or warning box on screen, "" when none is open.
inline std::string BoxMessage(const Display& display) {
  const std::string title = BoxLine(display, 21);
  return title == "ERROR" || title == "WARNING" ? BoxLine(display, 22) : "";
}

class RecordingKeyboard : public FakeKeyboard {
 public:
  explicit RecordingKeyboard(const MemoryDisplay& display) : display_(display) {}
  std::vector<MemoryDisplay> screens;  // the screen, one for each key read
  std::vector<std::string> messages;   // one for each key read, "" when no box
  // With alwaysWaiting a wait for a key never spins: a read past the script
  // fails the test and gives Esc.
  bool alwaysWaiting = false;

  [[nodiscard]] bool KeyWaiting() override { return alwaysWaiting || FakeKeyboard::KeyWaiting(); }
  [[nodiscard]] int ReadRawKey() override {
    if (!secondCodeNext_) {
      messages.push_back(BoxMessage(display_));
      screens.push_back(display_);
    }
    const int key = FakeKeyboard::ReadRawKey();
    secondCodeNext_ = key == 0 && !secondCodeNext_;
    return key;
  }

  // The non-empty messages, in order.
  [[nodiscard]] std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const std::string& message : messages) {
      if (!message.empty()) shown.push_back(message);
    }
    return shown;
  }

  // True when some read saw the text on the row.
  [[nodiscard]] bool Saw(int row, const std::string& text) const {
    for (const MemoryDisplay& screen : screens) {
      if (screen.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  const MemoryDisplay& display_;
  bool secondCodeNext_ = false;
};

}  // namespace sidewise::testing
