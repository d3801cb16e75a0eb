// The cursor commands of the text editor.

#include <algorithm>

#include "editor/editor_layout.h"
#include "editor/text_editor.h"
#include "editor/text_units.h"

namespace sidewise {

using namespace editor_layout;

void TextEditor::MoveLeft() {
  if (cursor_.column > 0) {
    cursor_.column = PreviousUnit(buffer_.Line(cursor_.line), cursor_.column);
  } else if (cursor_.line > 0) {
    --cursor_.line;
    cursor_.column = buffer_.Line(cursor_.line).size();
  }
}

void TextEditor::MoveRight() {
  const std::string_view line = buffer_.Line(cursor_.line);
  if (cursor_.column < line.size()) {
    cursor_.column = NextUnit(line, cursor_.column);
  } else if (cursor_.line + 1 < buffer_.LineCount()) {
    ++cursor_.line;
    cursor_.column = 0;
  }
}

void TextEditor::MoveVertically(std::size_t line) {
  cursor_.line = std::min(line, buffer_.LineCount() - 1);
  cursor_.column = ByteAtColumn(buffer_.Line(cursor_.line), goalColumn_);
}

void TextEditor::WordLeft() {
  if (cursor_.column == 0) {
    MoveLeft();
    return;
  }
  const std::string_view line = buffer_.Line(cursor_.line);
  std::size_t at = cursor_.column;
  // The class is asked of the unit before `at`, so the walk stops at the start of a run. From the
  // end of "foo  " it first passes the blanks, then "foo", and lands on 0.
  while (at > 0 && ClassOf(line, PreviousUnit(line, at)) == UnitClass::kBlank) {
    at = PreviousUnit(line, at);
  }
  if (at > 0) {
    const UnitClass kind = ClassOf(line, PreviousUnit(line, at));
    while (at > 0 && ClassOf(line, PreviousUnit(line, at)) == kind) at = PreviousUnit(line, at);
  }
  cursor_.column = at;
}

void TextEditor::WordRight() {
  const std::string_view line = buffer_.Line(cursor_.line);
  if (cursor_.column >= line.size()) {
    if (cursor_.line + 1 == buffer_.LineCount()) return;
    ++cursor_.line;
    cursor_.column = SkipBlanks(buffer_.Line(cursor_.line), 0);
    return;
  }
  cursor_.column = NextWordStart(line, cursor_.column);
}

std::size_t TextEditor::MaxTop() const {
  // The comparison keeps the unsigned subtraction from wrapping when the text is shorter than the
  // window; 100 lines in 21 rows give 79.
  return buffer_.LineCount() > layout_.windowRows ? buffer_.LineCount() - layout_.windowRows : 0;
}

void TextEditor::PageUp() {
  // Window and cursor go back by the same number of lines, so the cursor keeps its row unless one
  // of them is stopped at the first line.
  top_ = top_ > layout_.pageLines ? top_ - layout_.pageLines : 0;
  MoveVertically(cursor_.line > layout_.pageLines ? cursor_.line - layout_.pageLines : 0);
}

void TextEditor::PageDown() {
  top_ = std::min(top_ + layout_.pageLines, MaxTop());
  MoveVertically(cursor_.line + layout_.pageLines);
}

// The cursor stays on its line while that line is in the window; once it would drop out below, it
// is held on the bottom row at the goal column.
void TextEditor::ScrollUp() {
  if (top_ > 0) --top_;
  if (cursor_.line >= top_ + layout_.windowRows) MoveVertically(top_ + layout_.windowRows - 1);
}

void TextEditor::ScrollDown() {
  if (top_ < MaxTop()) ++top_;
  if (cursor_.line < top_) MoveVertically(top_);
}

}  // namespace sidewise
