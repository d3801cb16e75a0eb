#pragma once
// The text-screen primitives: output at a cursor in the current attribute,
// attribute painting, saving and restoring rectangles, window scrolling, box
// frames, centred text, padding and the one-line input field.
// Columns and rows count from 1, but for ScrollWindow, which counts from 0.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/input_event.h"
#include "platform/keymap.h"

namespace sidewise {

// A saved rectangle of cells, row by row from its top row.
using CellBuffer = std::vector<Cell>;

// The direction codes of ScrollWindow.
inline constexpr int kScrollUp = 6;
inline constexpr int kScrollDown = 7;

// Status values of EditField.
inline constexpr int kFieldEnter = 0;
inline constexpr int kFieldTooLong = 1;
inline constexpr int kFieldStopKey = 2;

// The part of the grid that the primitives work in: its cells count from 1 at
// (columnShift + 1, rowShift + 1); a size of 0 means the whole grid.
struct ScreenArea {
  int columnShift = 0;
  int rowShift = 0;
  int columns = 0;
  int rows = 0;
};

class Screen {
 public:
  explicit Screen(Display& display) : display_(display) {}

  Display& display() { return display_; }

  // The area the primitives work in (the whole grid at first).
  [[nodiscard]] ScreenArea Area() const { return area_; }
  void SetArea(const ScreenArea& area) { area_ = area; }
  // The size of the area in cells.
  [[nodiscard]] int Columns() const;
  [[nodiscard]] int Rows() const;

  // The status left by the box, pad, centred-text and field primitives (and the
  // mouse reset and the direct printer operations).
  std::uint8_t lastStatus = 0;

  [[nodiscard]] std::uint8_t CurrentAttr() const { return currentAttr_; }
  void SetCurrentAttr(std::uint8_t attr) { currentAttr_ = attr; }
  [[nodiscard]] int CursorColumn() const { return cursorColumn_; }
  [[nodiscard]] int CursorRow() const { return cursorRow_; }

  void MoveCursor(int column, int row);
  // Writes UTF-8 text at the cursor in the current attribute, cell by cell as
  // CellChars shows it (a character of two columns with one cell left in the
  // row as "?"), wrapping after the last column; never writes the last cell of
  // the last row.
  void WriteText(std::string_view text);
  // A number, right-aligned in `width` cells, whole when wider.
  void WriteNumber(std::int64_t value, int width);
  void SetTextColours(int foreground, int background);
  void ClearScreen();

  void PaintAttr(int column, int row, int count, std::uint8_t attr);
  void ReadCells(CellBuffer& buffer, int column, int row, int width, int height) const;
  void SaveAndClear(CellBuffer& buffer, int column, int row, int width, int height,
                    std::uint8_t attr);
  void RestoreCells(const CellBuffer& buffer, int column, int row, int width, int height);
  // Writes the cells as they are from (column, row) along the row.
  void PutCells(int column, int row, std::span<const Cell> cells);
  void ScrollWindow(int direction, int lines, int left, int top, int right, int bottom,
                    std::uint8_t attr);
  void DrawBox(char horizontalStyle, char verticalStyle, int column, int row, int width,
               int height, std::uint8_t attr);
  void WriteCentred(std::string_view text, int column, int row, int width,
                    std::uint8_t padAttr, std::uint8_t textAttr);

  // Shows or hides the terminal cursor at the cursor position (the input field
  // shows it while it edits).
  void ShowCursor(bool visible);

  // Writes one cell directly, with a code page 437 character.
  void PutCp437(int column, int row, std::uint8_t code, std::uint8_t attr);
  // Writes cells as CellChars gives them from (column, row) without moving the
  // cursor: one character a cell, a joining mark into the cell before it.
  void PutText(int column, int row, std::u32string_view text, std::uint8_t attr);

 private:
  void Advance();
  [[nodiscard]] bool ColumnOnScreen(int column) const { return column >= 1 && column <= Columns(); }
  [[nodiscard]] bool RowOnScreen(int row) const { return row >= 1 && row <= Rows(); }
  // The grid's cells through the area; a cell outside it reads blank and takes no write.
  [[nodiscard]] Cell Get(int column, int row) const;
  void Put(int column, int row, Cell cell);
  void PlaceCursor();

  Display& display_;
  ScreenArea area_;
  std::uint8_t currentAttr_ = 0x07;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = false;
};

// Lengthen the text to exactly `width` characters with the fill character,
// before it (PadLeft) or after it (PadRight). lastStatus 0 when done; 1, the
// text unchanged, when width is not 1 to 255 or the text is already as long.
void PadLeft(Screen& screen, std::string& text, char fill, int width);
void PadRight(Screen& screen, std::string& text, char fill, int width);

// What the input field needs to know of its stop key and case.
struct FieldOptions {
  std::vector<Chord> stopKeys;  // the keys that end the field with kFieldStopKey
  char caseMode = ' ';         // 'U'/'u' upper, 'L'/'l' lower, anything else as typed
  // 0: the text holds at most `width` characters, one a cell. Else it holds up
  // to this many bytes of UTF-8 and scrolls within the field's cells.
  std::size_t maxBytes = 0;
  // Called on a resize (to lay the screen and the field's box out anew), after
  // which the field shows its text again; empty: a resize does nothing.
  std::function<void()> onResize = {};
};

// Edits `text` (UTF-8, up to `width` characters or `maxBytes` bytes) in the
// field of `width` cells at (column, row); returns kFieldEnter, kFieldTooLong or
// kFieldStopKey, also left in lastStatus. Every character typed is kept as
// typed; one that does not take one column shows as "?".
int EditField(Screen& screen, EventSource& events, std::string& text, int column, int row,
              std::uint8_t attr, int width, int start, const FieldOptions& options);

}  // namespace sidewise
