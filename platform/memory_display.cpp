/*
 * Keeps the screen as one vector of cells, row after row, addressed by column and row from 1.
 * Positions off the grid read as a default cell and swallow writes, so a caller may draw past an
 * edge.
 */
#include "platform/memory_display.h"

#include "platform/utf8.h"

namespace sidewise {

bool MemoryDisplay::OnGrid(int column, int row) const {
  return column >= 1 && column <= grid_.columns && row >= 1 && row <= grid_.rows;
}

// Valid only after OnGrid: with 80 columns, column 3 of row 2 is index 80 + 2 = 82.
std::size_t MemoryDisplay::IndexOf(int column, int row) const {
  return static_cast<std::size_t>((row - 1) * grid_.columns + (column - 1));
}

// Every cell starts afresh; the old contents are not carried over.
void MemoryDisplay::ResizeGrid(ScreenSize size) {
  grid_ = size;
  cells_.assign(static_cast<std::size_t>(size.columns * size.rows), Cell{});
}

Cell MemoryDisplay::Get(int column, int row) const {
  if (!OnGrid(column, row)) return Cell{};
  return cells_[IndexOf(column, row)];
}

void MemoryDisplay::Put(int column, int row, Cell cell) {
  if (OnGrid(column, row)) cells_[IndexOf(column, row)] = cell;
}

void MemoryDisplay::PlaceCursor(int column, int row, bool visible) {
  cursorColumn_ = column;
  cursorRow_ = row;
  cursorVisible_ = visible;
}

std::string MemoryDisplay::RowText(int row) const {
  std::u32string text;
  for (int column = 1; column <= grid_.columns; ++column) {
    const Cell cell = Get(column, row);
    if (cell.ch == kWideTail) continue;
    text += cell.ch;
    for (const char32_t mark : cell.marks) {
      if (mark != 0) text += mark;
    }
  }
  return EncodeUtf8(text);
}

}  // namespace sidewise
