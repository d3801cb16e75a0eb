// How the text editor draws its screen.

#include "editor/editor_layout.h"
#include "editor/text_editor.h"
#include "editor/text_units.h"
#include "platform/utf8.h"

namespace sidewise {

using namespace editor_layout;

namespace {

// Box drawing characters of the frame.
constexpr char32_t kHorizontal = U'\u2500';
constexpr char32_t kVertical = U'\u2502';
constexpr char32_t kTopLeft = U'\u250C';
constexpr char32_t kTopRight = U'\u2510';
constexpr char32_t kBottomLeft = U'\u2514';
constexpr char32_t kBottomRight = U'\u2518';
constexpr char32_t kPlaceholder = U'?';

// Swaps the foreground and background of an attribute.
std::uint8_t Reversed(std::uint8_t attr) {
  return static_cast<std::uint8_t>(((attr & 0x0F) << 4) | ((attr >> 4) & 0x0F));
}

}  // namespace

namespace {

// Puts cells as CellChars gives them from `column` on, a mark into the cell
// before it; returns the column after the last.
int PutCells(Display& display, int column, int row, std::u32string_view cells, std::uint8_t attr) {
  Cell cell;
  for (const char32_t ch : cells) {
    if (JoinsCell(ch)) {
      if (column > 1 && JoinMark(cell, ch)) display.Put(column - 1, row, cell);
      continue;
    }
    cell = Cell{ch, attr};
    display.Put(column++, row, cell);
  }
  return column;
}

}  // namespace

std::size_t TextEditor::CursorColumn() const {
  if (cursor_.line >= buffer_.LineCount()) return 1;
  return ColumnOf(buffer_.Line(cursor_.line), cursor_.column) + 1;
}

void TextEditor::ClearScreen() {
  for (int row = 1; row <= layout_.rows; ++row) {
    for (int column = 1; column <= layout_.columns; ++column) display_.Put(column, row, Cell{});
  }
  display_.PlaceCursor(1, 1, false);
}

void TextEditor::KeepCursorShown() {
  top_ = std::min(top_, MaxTop());
  if (cursor_.line < top_) top_ = cursor_.line;
  if (cursor_.line >= top_ + layout_.windowRows) top_ = cursor_.line - layout_.windowRows + 1;
  cursorX_ = CursorColumn() - 1;
  // A wide character under the cursor is shown whole (a tab only from its first cell).
  std::size_t cursorEnd = cursorX_;
  if (cursor_.line < buffer_.LineCount()) {
    const std::string_view line = buffer_.Line(cursor_.line);
    if (cursor_.column < line.size()) {
      const TextUnit unit = UnitAt(line, cursor_.column);
      if (unit.ch != U'\t' && unit.cells > 1) cursorEnd += unit.cells - 1;
    }
  }
  if (cursorX_ < left_) left_ = cursorX_;
  if (cursorEnd >= left_ + layout_.windowColumns) left_ = cursorEnd - layout_.windowColumns + 1;
}

// Draws the whole screen for the state that KeepCursorShown last saw.
void TextEditor::Draw() {
  DrawFrame();
  for (std::size_t row = 0; row < layout_.windowRows; ++row) DrawTextRow(static_cast<int>(row));
  DrawStatusLine();
  const std::size_t x = cursorX_ - left_;
  const std::size_t y = cursor_.line - top_;
  display_.PlaceCursor(layout_.windowLeft + static_cast<int>(x), layout_.windowTop + static_cast<int>(y), true);
}

void TextEditor::DrawFrame() {
  const int top = layout_.windowTop - 1;
  const int bottom = layout_.windowBottom + 1;
  const int left = layout_.windowLeft - 1;
  const int right = layout_.windowRight + 1;
  for (int column = 1; column <= layout_.columns; ++column) {
    display_.Put(column, 1, Cell{U' ', kTextAttr});
    display_.Put(column, top, Cell{kHorizontal, kFrameAttr});
    display_.Put(column, bottom, Cell{kHorizontal, kFrameAttr});
  }
  for (int row = layout_.windowTop; row <= layout_.windowBottom; ++row) {
    display_.Put(left, row, Cell{kVertical, kFrameAttr});
    display_.Put(right, row, Cell{kVertical, kFrameAttr});
  }
  display_.Put(left, top, Cell{kTopLeft, kFrameAttr});
  display_.Put(right, top, Cell{kTopRight, kFrameAttr});
  display_.Put(left, bottom, Cell{kBottomLeft, kFrameAttr});
  display_.Put(right, bottom, Cell{kBottomRight, kFrameAttr});

  // The file's name in the top edge, in cells; a long one shows its last
  // characters, never the second half of one alone.
  const std::size_t nameRoom = layout_.windowColumns - 4;
  std::string name = path_;
  if (CellWidth(name) > nameRoom) name = "..." + FitCellsFromEnd(path_, nameRoom - 3).first;
  PutCells(display_, layout_.windowLeft + 1, top, CellChars(" " + name + " "), kFrameAttr);
}

void TextEditor::DrawTextRow(int row) {
  const int screenRow = layout_.windowTop + row;
  for (int column = layout_.windowLeft; column <= layout_.windowRight; ++column) {
    display_.Put(column, screenRow, Cell{U' ', kTextAttr});
  }
  const std::size_t lineNumber = top_ + static_cast<std::size_t>(row);
  if (lineNumber >= buffer_.LineCount()) return;
  const std::string_view line = buffer_.Line(lineNumber);
  const std::size_t right = left_ + layout_.windowColumns;
  // The part of the line left of the window is only counted.
  std::size_t i = 0;
  std::size_t x = 0;
  while (i < line.size() && x < left_ && PlainByte(line, i)) {
    ++i;
    ++x;
  }
  while (i < line.size() && x < right) {
    const TextUnit unit = UnitAt(line, i);
    const std::size_t width = UnitWidth(unit, x);
    const TextPos at{lineNumber, i};
    const bool inBlock = BlockMarked() && *blockBegin_ <= at && at < *blockEnd_;
    const std::uint8_t attr = inBlock ? kBlockAttr : kTextAttr;
    const bool tab = unit.valid && unit.ch == U'\t';
    // A unit cut by an edge of the window shows its cells as the placeholder,
    // so that the columns after it stay where they are; so does one that is
    // not shown as itself (a control, a byte that is not valid UTF-8).
    const bool cut = x < left_ || x + width > right;
    const bool shown = unit.valid && !tab && ColumnsOf(unit.ch) != -1;
    std::u32string cells;
    if (shown && !cut) cells = CellChars(line.substr(i, unit.length));
    const std::uint8_t placeholderAttr = Reversed(attr);
    std::size_t k = 0;
    Cell cell;
    for (const char32_t ch : cells) {
      if (JoinsCell(ch)) {
        if (JoinMark(cell, ch)) {
          display_.Put(layout_.windowLeft + static_cast<int>(x + k - 1 - left_), screenRow, cell);
        }
        continue;
      }
      cell = Cell{ch, attr};
      display_.Put(layout_.windowLeft + static_cast<int>(x + k - left_), screenRow, cell);
      ++k;
    }
    for (; k < width && cells.empty(); ++k) {
      const std::size_t cellX = x + k;
      if (cellX >= left_ && cellX < right) {
        const Cell put = tab ? Cell{U' ', attr} : Cell{kPlaceholder, placeholderAttr};
        display_.Put(layout_.windowLeft + static_cast<int>(cellX - left_), screenRow, put);
      }
    }
    x += width;
    i += unit.length;
  }
}

void TextEditor::DrawStatusLine() {
  if (!message_.empty()) {
    DrawStatusText(message_);
    return;
  }
  std::string text = kQuitHelp;
  text += "Line " + std::to_string(CursorLine()) + " Col " + std::to_string(cursorX_ + 1);
  text += insertMode_ ? "  Insert" : "  Overwrite";
  if (!prefix_.empty()) text.replace(1, prefix_.size(), prefix_);
  DrawStatusText(text);
}

void TextEditor::DrawStatusText(const std::string& text) {
  const auto columns = static_cast<std::size_t>(layout_.columns);
  const auto [fitted, used] = FitCells(text, columns);
  int column = PutCells(display_, 1, layout_.statusRow, CellChars(fitted), kStatusAttr);
  // A wide character cut by the screen's edge shows its one cell as "?".
  if (used < columns && CellWidth(text) > used) {
    display_.Put(column++, layout_.statusRow, Cell{kPlaceholder, kStatusAttr});
  }
  while (column <= layout_.columns) display_.Put(column++, layout_.statusRow, Cell{U' ', kStatusAttr});
}

}  // namespace sidewise
