#pragma once
// A program in memory for the start-up steps and the error dialog: keys that
// keep a copy of the screen as it stood at each read, a mouse that they drive,
// and the real file services placed in a temporary tree.

#include <vector>

#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/temp_tree.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {

struct StartHarness {
  explicit StartHarness(const std::string& current)
      : files(current, current), keyboard(program.display) {
    keyboard.Drive(mouse);
  }

  TestProgram program;
  PlacedFiles files;
  RecordingKeyboard keyboard;
  FakeMouse mouse;
  Platform platform{program.display, keyboard, mouse, program.clock, files, program.printer,
                    program.editor, program.trash};
  ProgramState state{platform};

  // The characters of `count` cells of a screen from (column, row).
  static std::string Text(const MemoryDisplay& display, int column, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const char32_t ch = display.Get(column + i, row).ch;
      text += ch < 0x80 ? static_cast<char>(ch) : '#';
    }
    return text;
  }
  // True when the screen holds the text anywhere on the row.
  static bool RowHas(const MemoryDisplay& display, int row, const std::string& text) {
    return display.RowText(row).find(text) != std::string::npos;
  }
};

}  // namespace sidewise::testing
