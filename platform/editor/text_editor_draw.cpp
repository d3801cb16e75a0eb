// How the text editor draws its screen.

#include "platform/editor/editor_layout.h"
#include "platform/editor/text_editor.h"
#include "platform/editor/text_units.h"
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
      if (unit.valid && ShowsAsTwoColumns(unit.ch)) ++cursorEnd;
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
  std::u32string name = CellChars(path_);
  if (name.size() > nameRoom) {
    name = name.substr(name.size() - (nameRoom - 3));
    if (name.front() == kWideTail) name.erase(0, 1);
    name = U"..." + name;
  }
  name = U" " + name + U" ";
  for (std::size_t i = 0; i < name.size(); ++i) {
    display_.Put(layout_.windowLeft + 1 + static_cast<int>(i), top, Cell{name[i], kFrameAttr});
  }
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
  while (i < line.size() && x < left_ && PlainByte(line[i])) {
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
    const bool wide = unit.valid && ShowsAsTwoColumns(unit.ch);
    // A wide character cut by an edge of the window shows its one cell as the
    // placeholder, so that the columns after it stay where they are.
    const bool cut = wide && (x < left_ || x + width > right);
    Cell cell{U' ', attr};
    if (!tab) {
      const bool shown = unit.valid && (ShowsAsOneColumn(unit.ch) || (wide && !cut));
      cell = shown ? Cell{unit.ch, attr} : Cell{kPlaceholder, Reversed(attr)};
    }
    for (std::size_t k = 0; k < width; ++k) {
      const std::size_t cellX = x + k;
      if (cellX >= left_ && cellX < right) {
        const Cell put = wide && !cut && k == 1 ? Cell{kWideTail, attr} : cell;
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
  const std::u32string chars = CellChars(text);
  const auto last = static_cast<std::size_t>(layout_.columns - 1);
  for (int column = 1; column <= layout_.columns; ++column) {
    const auto i = static_cast<std::size_t>(column - 1);
    char32_t ch = i < chars.size() ? chars[i] : U' ';
    // A wide character cut by the screen's edge shows its one cell as "?".
    if (i == last && i + 1 < chars.size() && chars[i + 1] == kWideTail) ch = kPlaceholder;
    display_.Put(column, layout_.statusRow, Cell{ch, kStatusAttr});
  }
}

}  // namespace sidewise
