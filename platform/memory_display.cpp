#include "platform/memory_display.h"

#include "platform/utf8.h"

namespace sidewise {

namespace {
bool OnScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}
std::size_t IndexOf(int column, int row) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}
}  // namespace

Cell MemoryDisplay::Get(int column, int row) const {
  if (!OnScreen(column, row)) return Cell{};
  return cells_[IndexOf(column, row)];
}

void MemoryDisplay::Put(int column, int row, Cell cell) {
  if (OnScreen(column, row)) cells_[IndexOf(column, row)] = cell;
}

void MemoryDisplay::PlaceCursor(int column, int row, bool visible) {
  cursorColumn_ = column;
  cursorRow_ = row;
  cursorVisible_ = visible;
}

std::string MemoryDisplay::RowText(int row) const {
  std::u32string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += Get(column, row).ch;
  return EncodeUtf8(text);
}

}  // namespace sidewise
