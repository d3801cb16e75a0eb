#include "tests/fakes/test_program.h"

#include "platform/utf8.h"

namespace sidewise::testing {

std::string TestProgram::Text(int column, int row, int count) const {
  std::u32string text;
  // The cell that continues a character of two columns adds nothing; a
  // cell's marks follow its character.
  for (int i = 0; i < count; ++i) {
    const Cell cell = display.Get(column + i, row);
    if (cell.ch == kWideTail) continue;
    text += cell.ch;
    for (const char32_t mark : cell.marks) {
      if (mark != 0) text += mark;
    }
  }
  return EncodeUtf8(text);
}

bool TestProgram::AttrRun(int column, int row, int count, std::uint8_t attr) const {
  for (int i = 0; i < count; ++i) {
    if (display.Get(column + i, row).attr != attr) return false;
  }
  return true;
}

}  // namespace sidewise::testing
