#pragma once
// The text screen: 80 x 25 cells of one character and a PC attribute byte,
// with one cursor. Columns and rows count from 1.

#include <array>
#include <cstdint>

namespace sidewise {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// One screen cell: a Unicode character that takes one terminal column, and the
// PC text attribute (foreground bits 0-3, background bits 4-6, blink bit 7).
struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The screen as the program draws on it. Writes change the grid at once; the
// terminal shows the grid when the program waits for a key or pauses.
class Display {
 public:
  virtual ~Display() = default;

  // True when the screen has no colours (the monochrome attribute scheme).
  [[nodiscard]] virtual bool Monochrome() const = 0;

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
