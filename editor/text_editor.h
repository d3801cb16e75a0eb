#pragma once
// The built-in full-screen text editor with WordStar-style commands. It draws
// only through the Display and reads only its input events.
//
// Screen (editor_layout.h): on 80 x 25, row 2 and row 24 and columns 1 and 80
// frame the one window (columns 2 to 79 of rows 3 to 23), with the file's name
// in the top edge; row 25 is the status line. Tabs stand at every 8th column and a long line scrolls the
// window sideways. A byte that is not valid UTF-8, a control character and a
// character that does not take exactly one column each show as "?" in reverse
// video (normal video inside a marked block); the bytes themselves stay as
// they are and are written back unchanged.

#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/editor.h"
#include "editor/edit_history.h"
#include "editor/editor_file.h"
#include "editor/editor_layout.h"
#include "editor/text_buffer.h"
#include "platform/input_event.h"

namespace sidewise {

class TextEditor : public Editor {
 public:
  TextEditor(Display& display, EventSource& events) : display_(display), events_(events) {}
  [[nodiscard]] EditOutcome RunEditor(const std::string& path) override;
  [[nodiscard]] EditOutcome RunEditorAt(const std::string& path, std::size_t line) override;
  [[nodiscard]] MessageCode FailureCode() const override { return failure_; }
  [[nodiscard]] std::string SaveFile(const std::string& path, std::string_view bytes,
                                     const std::function<std::string()>& beforeReplace) override {
    return SaveEditFile(path, {bytes}, beforeReplace);
  }

  // Where the cursor stood when the editor ended: line and column from 1, as
  // the status line shows them.
  [[nodiscard]] std::size_t CursorLine() const { return cursor_.line + 1; }
  [[nodiscard]] std::size_t CursorColumn() const;

 private:
  void Reset();
  [[nodiscard]] bool Load(const std::string& path);
  [[nodiscard]] EditOutcome Run(const std::string& path, std::size_t line);
  [[nodiscard]] InputEvent ReadKey();
  void FollowScreenSize();
  void Wheel(int lines);
  [[nodiscard]] std::optional<EditOutcome> Dispatch(const InputEvent& key);
  [[nodiscard]] std::optional<EditOutcome> BlockOrFileCommand();
  [[nodiscard]] bool QuickCommand();  // true for a command that moves up or down
  [[nodiscard]] InputEvent ReadCommandLetter(const char* prefix);
  [[nodiscard]] bool AskAbandon();
  [[nodiscard]] bool AskSaveOverChangedFile();
  [[nodiscard]] bool Save();
  [[nodiscard]] bool Modified() const { return history_.State() != savedState_; }

  // Cursor movement (text_editor_moves.cpp).
  void MoveLeft();
  void MoveRight();
  void MoveVertically(std::size_t line);
  void WordLeft();
  void WordRight();
  void PageUp();
  void PageDown();
  void ScrollUp();
  void ScrollDown();
  [[nodiscard]] std::size_t MaxTop() const;

  // Changes to the text (text_editor_edits.cpp). InsertPiece and ErasePiece
  // go into the history; the Apply forms only change the text and the marks.
  void InsertPiece(TextPos at, const TextPiece& piece);
  void ErasePiece(TextPos from, TextPos to);
  TextPos ApplyInsert(TextPos at, const TextPiece& piece);
  TextPiece ApplyErase(TextPos from, TextPos to);
  void Replace(std::size_t offset, std::size_t length, const TextPiece& piece);
  void Undo();
  void Redo();
  void TypeText(const std::string& bytes);
  void SplitLine(bool cursorFollows);
  void Backspace();
  void DeleteCharacter();
  void DeleteWord();
  void DeleteLine();
  void DeleteToLineEnd();
  [[nodiscard]] bool BlockMarked() const;
  void CopyBlock();
  void MoveBlock();
  void DeleteBlock();
  void Find(bool again);
  [[nodiscard]] bool ReadFindText();

  // Drawing (text_editor_draw.cpp).
  void ClearScreen();
  void KeepCursorShown();
  void Draw();
  void DrawFrame();
  void DrawTextRow(int row);
  void DrawStatusLine();
  void DrawStatusText(const std::string& text);

  Display& display_;
  EventSource& events_;

  EditorLayout layout_;
  std::string path_;
  std::string savePath_;
  FileStamp loadedStamp_;  // the file as the editor read it, to see another program's change
  MessageCode failure_ = code::kOk;
  TextBuffer buffer_;
  EditHistory history_;
  std::uint64_t savedState_ = 0;  // the history's state of the text on disk
  TextPos cursor_;
  std::size_t goalColumn_ = 0;  // the column that up and down moves aim for
  std::size_t top_ = 0;         // first line in the window
  std::size_t left_ = 0;        // first column in the window
  std::size_t cursorX_ = 0;     // the cursor's column, as KeepCursorShown found it
  std::optional<TextPos> blockBegin_;
  std::optional<TextPos> blockEnd_;
  bool insertMode_ = true;
  std::string findText_;
  std::string message_;  // shown on the status line until the next key
  std::string prefix_;   // "^K" or "^Q" while the second key of a command is awaited
};

}  // namespace sidewise
