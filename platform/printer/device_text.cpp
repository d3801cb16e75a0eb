#include "platform/printer/device_text.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace sidewise {

namespace {

bool IsAsciiControl(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return code < 0x20 || code == 0x7F;
}

// The code page's byte for each cell of the text, so that the paper's columns
// are the cells the text takes in UTF-8: "?" for a character the code page
// lacks, and for each cell of one of two columns.
void AppendCells(std::string& bytes, std::string_view text) {
  for (const char32_t cell : CellChars(text)) {
    bytes += cell == kWideTail ? '?' : static_cast<char>(UnicodeToCp437(cell).value_or('?'));
  }
}

}  // namespace

std::string DeviceBytes(std::string_view utf8) {
  std::string bytes;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && !IsAsciiControl(utf8[i])) continue;
    AppendCells(bytes, utf8.substr(start, i - start));
    if (i < utf8.size()) bytes += utf8[i];
    start = i + 1;
  }
  return bytes;
}

}  // namespace sidewise
