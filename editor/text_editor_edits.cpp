// The commands of the text editor that change the text, and find.

#include "editor/editor_layout.h"
#include "editor/text_editor.h"
#include "editor/text_units.h"

namespace sidewise {

// Changes the text and shifts the cursor and marks without recording anything, which is what lets
// Replace serve Undo and Redo without adding to the history they walk.
TextPos TextEditor::ApplyInsert(TextPos at, const TextPiece& piece) {
  const TextPos end = buffer_.Insert(at, piece);
  // The cursor moves on with text put in at its place; text put in just at
  // either end of the block stays outside it.
  cursor_ = AfterInsert(cursor_, at, end, true);
  if (blockBegin_) blockBegin_ = AfterInsert(*blockBegin_, at, end, true);
  if (blockEnd_) blockEnd_ = AfterInsert(*blockEnd_, at, end, false);
  return end;
}

TextPiece TextEditor::ApplyErase(TextPos from, TextPos to) {
  TextPiece removed = buffer_.Erase(from, to);
  cursor_ = AfterErase(cursor_, from, to);
  if (blockBegin_) blockBegin_ = AfterErase(*blockBegin_, from, to);
  if (blockEnd_) blockEnd_ = AfterErase(*blockEnd_, from, to);
  return removed;
}

void TextEditor::InsertPiece(TextPos at, const TextPiece& piece) {
  if (piece.length == 0) return;
  // The offset is worked out before the insertion, so it describes the text that the change was
  // made to; Replace turns it back into a position when the change is undone or redone.
  history_.Add(TextChange{buffer_.OffsetOf(at), {}, piece});
  ApplyInsert(at, piece);
}

// Both positions come by value because callers pass cursor_ and the block marks themselves, and
// ApplyErase moves those while it runs.
void TextEditor::ErasePiece(TextPos from, TextPos to) {
  if (from == to) return;
  const std::size_t offset = buffer_.OffsetOf(from);
  history_.Add(TextChange{offset, ApplyErase(from, to), {}});
}

// Puts the piece in place of the `length` bytes at the offset.
void TextEditor::Replace(std::size_t offset, std::size_t length, const TextPiece& piece) {
  const TextPos from = buffer_.PosOf(offset);
  // The end position is looked up before anything is erased, while offset + length still points
  // into the old text; `from` lies before the erased bytes and stays good for the insertion.
  if (length > 0) (void)ApplyErase(from, buffer_.PosOf(offset + length));
  if (piece.length > 0) ApplyInsert(from, piece);
}

void TextEditor::Undo() {
  if (!history_.CanUndo()) {
    message_ = editor_layout::kNothingToUndo;
    return;
  }
  const ChangeGroup& group = history_.Undo();
  // Each offset holds for the text as the changes before it left it, so the last change has to be
  // taken back first. With "a" erased at offset 5 and then "b" inserted there, undoing removes "b"
  // and then puts "a" back.
  for (auto change = group.changes.rbegin(); change != group.changes.rend(); ++change) {
    Replace(change->offset, change->inserted.length, change->removed);
  }
  // Set last, because Replace drags the cursor along and cursorBefore is an offset into the text
  // as it was before the whole group.
  cursor_ = buffer_.PosOf(group.cursorBefore);
}

void TextEditor::Redo() {
  if (!history_.CanRedo()) {
    message_ = editor_layout::kNothingToRedo;
    return;
  }
  const ChangeGroup& group = history_.Redo();
  for (const TextChange& change : group.changes) {
    Replace(change.offset, change.removed.length, change.inserted);
  }
  cursor_ = buffer_.PosOf(group.cursorAfter);
}

void TextEditor::TypeText(const std::string& bytes) {
  const std::string_view line = buffer_.Line(cursor_.line);
  // Overwriting replaces one whole unit, so a letter goes together with its combining marks. At
  // the end of a line it inserts instead, which keeps the line end from being overwritten.
  if (!insertMode_ && cursor_.column < line.size()) {
    ErasePiece(cursor_, {cursor_.line, NextUnit(line, cursor_.column)});
  }
  InsertPiece(cursor_, buffer_.Store(bytes));
}

void TextEditor::SplitLine(bool cursorFollows) {
  // A new line end is of the kind that ends the line split, or for the last
  // line the one before it.
  bool crlf = false;
  if (cursor_.line + 1 < buffer_.LineCount()) {
    crlf = buffer_.EndsWithCrlf(cursor_.line);
  } else if (cursor_.line > 0) {
    crlf = buffer_.EndsWithCrlf(cursor_.line - 1);
  }
  // InsertPiece carries cursor_ past the new line end, so the old place is kept for the caller
  // that wants the cursor to stay before it.
  const TextPos at = cursor_;
  InsertPiece(at, buffer_.Store(crlf ? "\r\n" : "\n"));
  if (!cursorFollows) cursor_ = at;
}

void TextEditor::Backspace() {
  if (cursor_.column > 0) {
    ErasePiece({cursor_.line, PreviousUnit(buffer_.Line(cursor_.line), cursor_.column)}, cursor_);
  } else if (cursor_.line > 0) {
    // From the end of the line before to column 0 lies just the line end, so this joins the two
    // lines and takes both bytes of a CRLF.
    ErasePiece({cursor_.line - 1, buffer_.Line(cursor_.line - 1).size()}, cursor_);
  }
}

void TextEditor::DeleteCharacter() {
  const std::string_view line = buffer_.Line(cursor_.line);
  if (cursor_.column < line.size()) {
    ErasePiece(cursor_, {cursor_.line, NextUnit(line, cursor_.column)});
  } else if (cursor_.line + 1 < buffer_.LineCount()) {
    ErasePiece(cursor_, {cursor_.line + 1, 0});
  }
}

// Takes the blanks after the word too: at the "f" of "foo  bar" it leaves "bar". At the end of a
// line it joins the next line on.
void TextEditor::DeleteWord() {
  const std::string_view line = buffer_.Line(cursor_.line);
  if (cursor_.column >= line.size()) {
    DeleteCharacter();
    return;
  }
  ErasePiece(cursor_, {cursor_.line, NextWordStart(line, cursor_.column)});
}

void TextEditor::DeleteLine() {
  const std::size_t line = cursor_.line;
  if (line + 1 < buffer_.LineCount()) {
    ErasePiece({line, 0}, {line + 1, 0});
  } else {
    // The last line has no line end after it to erase, so it is emptied and stays as an empty
    // line.
    ErasePiece({line, 0}, {line, buffer_.Line(line).size()});
  }
  cursor_ = {line, 0};
}

void TextEditor::DeleteToLineEnd() {
  ErasePiece(cursor_, {cursor_.line, buffer_.Line(cursor_.line).size()});
}

// Marks that are missing, equal or in reverse order count as no block, so callers may dereference
// both marks once this is true.
bool TextEditor::BlockMarked() const {
  return blockBegin_ && blockEnd_ && *blockBegin_ < *blockEnd_;
}

void TextEditor::CopyBlock() {
  if (!BlockMarked()) {
    message_ = " No block marked: ^K^B marks its start, ^K^K its end ";
    return;
  }
  // Extracted before the insertion, which shifts both marks when it lands ahead of them.
  const TextPiece piece = buffer_.Extract(*blockBegin_, *blockEnd_);
  const TextPos at = cursor_;
  InsertPiece(at, piece);
  // The copy becomes the block, with the cursor at its start.
  blockEnd_ = cursor_;
  blockBegin_ = at;
  cursor_ = at;
}

void TextEditor::MoveBlock() {
  if (!BlockMarked()) {
    message_ = " No block marked: ^K^B marks its start, ^K^K its end ";
    return;
  }
  if (*blockBegin_ < cursor_ && cursor_ < *blockEnd_) {
    message_ = " The cursor is inside the block: move it out first ";
    return;
  }
  if (cursor_ == *blockBegin_ || cursor_ == *blockEnd_) return;
  const TextPiece piece = buffer_.Extract(*blockBegin_, *blockEnd_);
  ErasePiece(*blockBegin_, *blockEnd_);
  blockBegin_.reset();
  blockEnd_.reset();
  // Read only after the erasure, which has shifted the cursor if it stood behind the block: with
  // columns 2 to 5 of a line moved and the cursor at column 9, the piece goes in at column 6.
  const TextPos at = cursor_;
  InsertPiece(at, piece);
  blockBegin_ = at;
  blockEnd_ = cursor_;
  cursor_ = at;
}

void TextEditor::DeleteBlock() {
  if (!BlockMarked()) {
    message_ = " No block marked: ^K^B marks its start, ^K^K its end ";
    return;
  }
  ErasePiece(*blockBegin_, *blockEnd_);
  blockBegin_.reset();
  blockEnd_.reset();
}

// Searches forward from the cursor to the end of the text without wrapping round, comparing bytes,
// so case matters. Each line is searched by itself, so a match never spans a line end, and the
// cursor stays put when nothing is found.
void TextEditor::Find(bool again) {
  if (again && findText_.empty()) {
    message_ = " Nothing to find again: ^Q^F asks for the text ";
    return;
  }
  if (!again && !ReadFindText()) return;
  // The search starts at the cursor, which stands after the text last found.
  TextPos at = cursor_;
  for (;;) {
    const std::size_t found = buffer_.Line(at.line).find(findText_, at.column);
    if (found != std::string::npos) {
      cursor_ = {at.line, found + findText_.size()};
      return;
    }
    if (at.line + 1 == buffer_.LineCount()) break;
    at = {at.line + 1, 0};
  }
  message_ = " Not found: " + findText_ + " ";
}

}  // namespace sidewise
