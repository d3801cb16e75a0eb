#pragma once
// A keyboard that hands out a test program's scripted keys and notes the screen
// rows as they stand at each read, to see what a prompt or dialog showed.

#include <string>
#include <vector>

#include "tests/fakes/test_program.h"

namespace sidewise::testing {

struct SnapshotKeyboard : Keyboard {
  explicit SnapshotKeyboard(TestProgram& program) : program_(program) {}

  // The screen at each read: 25 rows of 80 characters.
  std::vector<std::vector<std::string>> screens;

  // True when some read saw the text on the row.
  [[nodiscard]] bool Saw(int row, const std::string& text) const {
    for (const auto& screen : screens) {
      if (screen[static_cast<std::size_t>(row - 1)].find(text) != std::string::npos) return true;
    }
    return false;
  }

  [[nodiscard]] bool KeyWaiting() override { return program_.keyboard.KeyWaiting(); }
  [[nodiscard]] int ReadRawKey() override {
    std::vector<std::string> rows;
    for (int row = 1; row <= kScreenRows; ++row) rows.push_back(program_.Row(row));
    screens.push_back(rows);
    return program_.keyboard.ReadRawKey();
  }

  // The program's platform with this keyboard (and, when given, another printer).
  [[nodiscard]] Platform PlatformOf(PrinterPort* printer = nullptr) {
    return Platform{program_.display, *this, program_.mouse, program_.clock, program_.files,
                    printer != nullptr ? *printer : program_.printer, program_.editor};
  }

 private:
  TestProgram& program_;
};

}  // namespace sidewise::testing
