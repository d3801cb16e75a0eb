#pragma once
// The text screen: a grid of cells of one character and a PC attribute byte,
// at least 80 x 24, with one cursor. Columns and rows count from 1.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/utf8.h"

namespace sidewise {

// The classic screen: the size of the grid until the program adopts another.
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
// The smallest screen the program draws on: one row fewer than the classic one.
inline constexpr int kSmallestRows = 24;

// A size in cells.
struct ScreenSize {
  int columns = kScreenColumns;
  int rows = kScreenRows;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// One screen cell: a Unicode character that takes one terminal column (or the
// first of two, or the tail of such a one), the PC text attribute (foreground
// bits 0-3, background bits 4-6, blink bit 7), and the combining marks or
// joiners that follow the character on the terminal (0 where none).
struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 0x07;
  std::array<char32_t, kMarksPerCell> marks{};
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Joins a zero-width character to the cell; false when the cell holds no more.
inline bool JoinMark(Cell& cell, char32_t mark) {
  for (char32_t& each : cell.marks) {
    if (each == 0) {
      each = mark;
      return true;
    }
  }
  return false;
}

// The screen as the program draws on it. Writes change the grid at once; the
// terminal shows the grid when the program waits for a key or pauses.
class Display {
 public:
  virtual ~Display() = default;

  // True when the screen has no colours (the monochrome attribute scheme).
  [[nodiscard]] virtual bool Monochrome() const = 0;

  // The size the screen has now (at least 80 x 24): the program lays out for it.
  [[nodiscard]] virtual ScreenSize Size() const = 0;
  // The size of the grid, and a new one: the grid is then blank.
  [[nodiscard]] virtual ScreenSize GridSize() const = 0;
  virtual void ResizeGrid(ScreenSize size) = 0;

  [[nodiscard]] virtual Cell Get(int column, int row) const = 0;
  virtual void Put(int column, int row, Cell cell) = 0;

  // Where the terminal cursor stands; visible says whether it is shown.
  virtual void PlaceCursor(int column, int row, bool visible) = 0;

  // Sends what changed to the terminal now (a no-op for a screen in memory).
  virtual void Flush() = 0;

  // Sounds the terminal's bell.
  virtual void Bell() = 0;
};

}  // namespace sidewise
