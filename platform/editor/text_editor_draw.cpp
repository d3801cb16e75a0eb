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
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) display_.Put(column, row, Cell{});
  }
  display_.PlaceCursor(1, 1, false);
}

void TextEditor::KeepCursorShown() {
  top_ = std::min(top_, MaxTop());
  if (cursor_.line < top_) top_ = cursor_.line;
  if (cursor_.line >= top_ + kWindowRows) top_ = cursor_.line - kWindowRows + 1;
  cursorX_ = CursorColumn() - 1;
  if (cursorX_ < left_) left_ = cursorX_;
  if (cursorX_ >= left_ + kWindowColumns) left_ = cursorX_ - kWindowColumns + 1;
}

// Draws the whole screen for the state that KeepCursorShown last saw.
void TextEditor::Draw() {
  DrawFrame();
  for (std::size_t row = 0; row < kWindowRows; ++row) DrawTextRow(static_cast<int>(row));
  DrawStatusLine();
  const std::size_t x = cursorX_ - left_;
  const std::size_t y = cursor_.line - top_;
  display_.PlaceCursor(kWindowLeft + static_cast<int>(x), kWindowTop + static_cast<int>(y), true);
}

void TextEditor::DrawFrame() {
  const int top = kWindowTop - 1;
  const int bottom = kWindowBottom + 1;
  const int left = kWindowLeft - 1;
  const int right = kWindowRight + 1;
  for (int column = 1; column <= kScreenColumns; ++column) {
    display_.Put(column, 1, Cell{U' ', kTextAttr});
    display_.Put(column, top, Cell{kHorizontal, kFrameAttr});
    display_.Put(column, bottom, Cell{kHorizontal, kFrameAttr});
  }
  for (int row = kWindowTop; row <= kWindowBottom; ++row) {
    display_.Put(left, row, Cell{kVertical, kFrameAttr});
    display_.Put(right, row, Cell{kVertical, kFrameAttr});
  }
  display_.Put(left, top, Cell{kTopLeft, kFrameAttr});
  display_.Put(right, top, Cell{kTopRight, kFrameAttr});
  display_.Put(left, bottom, Cell{kBottomLeft, kFrameAttr});
  display_.Put(right, bottom, Cell{kBottomRight, kFrameAttr});

  // The file's name in the top edge; a long one shows its last characters.
  constexpr std::size_t kNameRoom = kWindowColumns - 4;
  std::u32string name = DisplayChars(path_);
  if (name.size() > kNameRoom) name = U"..." + name.substr(name.size() - (kNameRoom - 3));
  name = U" " + name + U" ";
  for (std::size_t i = 0; i < name.size(); ++i) {
    display_.Put(kWindowLeft + 1 + static_cast<int>(i), top, Cell{name[i], kFrameAttr});
  }
}

void TextEditor::DrawTextRow(int row) {
  const int screenRow = kWindowTop + row;
  for (int column = kWindowLeft; column <= kWindowRight; ++column) {
    display_.Put(column, screenRow, Cell{U' ', kTextAttr});
  }
  const std::size_t lineNumber = top_ + static_cast<std::size_t>(row);
  if (lineNumber >= buffer_.LineCount()) return;
  const std::string& line = buffer_.Line(lineNumber);
  const std::size_t right = left_ + kWindowColumns;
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
    Cell cell{U' ', attr};
    if (!(unit.valid && unit.ch == U'\t')) {
      const bool shown = unit.valid && ShowsAsOneColumn(unit.ch);
      cell = shown ? Cell{unit.ch, attr} : Cell{kPlaceholder, Reversed(attr)};
    }
    for (std::size_t k = 0; k < width; ++k) {
      const std::size_t cellX = x + k;
      if (cellX >= left_ && cellX < right) {
        display_.Put(kWindowLeft + static_cast<int>(cellX - left_), screenRow, cell);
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
  const std::u32string chars = DisplayChars(text);
  for (int column = 1; column <= kScreenColumns; ++column) {
    const auto i = static_cast<std::size_t>(column - 1);
    const char32_t ch = i < chars.size() ? chars[i] : U' ';
    display_.Put(column, kStatusRow, Cell{ch, kStatusAttr});
  }
}

}  // namespace sidewise
