#include "tests/fakes/test_program.h"

#include "platform/utf8.h"

namespace sidewise::testing {

std::string TestProgram::Text(int column, int row, int count) const {
  std::u32string text;
  // The cell that continues a character of two columns adds nothing.
  for (int i = 0; i < count; ++i) {
    const char32_t ch = display.Get(column + i, row).ch;
    if (ch != kWideTail) text += ch;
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
