#pragma once
// Scripted keys that note, whenever a key is read, the screen and the message
// of the error or warning box on it, to see afterwards what a prompt, dialog or
// page showed.

#include <string>
#include <vector>

#include "platform/memory_display.h"
#include "platform/pc_keys.h"
#include "tests/fakes/scripted_events.h"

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

class RecordingKeyboard : public ScriptedEvents {
 public:
  explicit RecordingKeyboard(const MemoryDisplay& display) : display_(display) {}
  std::vector<MemoryDisplay> screens;  // the screen, one for each key read
  std::vector<std::string> messages;   // one for each key read, "" when no box

  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override {
    const InputEvent event = ScriptedEvents::WaitEvent(timeoutMs);
    if (PcKeyOf(event)) {
      messages.push_back(BoxMessage(display_));
      screens.push_back(display_);
    }
    return event;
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
};

}  // namespace sidewise::testing
