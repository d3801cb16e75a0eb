#include "tests/fakes/test_program.h"

#include "platform/utf8.h"

namespace sidewise::testing {

std::string TestProgram::Text(int column, int row, int count) const {
  std::u32string text;
  for (int i = 0; i < count; ++i) text += display.Get(column + i, row).ch;
  return EncodeUtf8(text);
}

bool TestProgram::AttrRun(int column, int row, int count, std::uint8_t attr) const {
  for (int i = 0; i < count; ++i) {
    if (display.Get(column + i, row).attr != attr) return false;
  }
  return true;
}

}  // namespace sidewise::testing
