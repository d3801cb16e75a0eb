/*
 * Runs a full-screen text editor for one file, from loading it to leaving with or without saving.
 * Each turn of the loop in Run draws the screen, waits for a key and hands it to Dispatch, which
 * finds the key's command in a keymap or types its character. The commands work on the shared
 * cursor, text buffer and edit history. An outcome comes back only from the file commands after
 * ^K, and it ends the loop. The questions and the find prompt read their own keys through ReadKey
 * inside a command, so a resize reaches them too.
 */
#include "editor/text_editor.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/cp437.h"
#include "editor/editor_file.h"
#include "editor/text_units.h"
#include "platform/event_reader.h"
#include "platform/keymap.h"
#include "platform/utf8.h"

namespace sidewise {

using namespace editor_layout;

namespace {

// The commands of the editor's keys.
enum class Command : std::uint8_t {
  // Some names are also those of keys, which using enum brings in below. Command is scoped, so in
  // a keymap row a plain kUp is the key and Command::kUp the action.
  kUp, kDown, kLeft, kRight, kWordLeft, kWordRight, kLineStart, kLineEnd, kPageUp, kPageDown,
  kScrollUp, kScrollDown, kDeleteCharacter, kDeleteWord, kDeleteLine, kInsertMode, kOpenLine,
  kFind, kUndo, kBlockOrFile, kQuick, kNewLine, kBackspace, kTab,
};

using Row = KeyRow<Command>;
using enum KeyName;

// The keys of the editor; ^K and ^Q begin the two-key commands of their keymaps.
constexpr std::array kEditorKeymap{
    Row{Chord::Named(kUp), Command::kUp, "up a line"},
    Row{Chord::Ctrl('E'), Command::kUp, "up a line"},
    Row{Chord::Named(kDown), Command::kDown, "down a line"},
    Row{Chord::Ctrl('X'), Command::kDown, "down a line"},
    Row{Chord::Named(kLeft), Command::kLeft, "a character left"},
    Row{Chord::Ctrl('S'), Command::kLeft, "a character left"},
    Row{Chord::Named(kRight), Command::kRight, "a character right"},
    Row{Chord::Ctrl('D'), Command::kRight, "a character right"},
    Row{Chord::Named(kCtrlLeft), Command::kWordLeft, "a word left"},
    Row{Chord::Ctrl('A'), Command::kWordLeft, "a word left"},
    Row{Chord::Named(kCtrlRight), Command::kWordRight, "a word right"},
    Row{Chord::Ctrl('F'), Command::kWordRight, "a word right"},
    Row{Chord::Named(kHome), Command::kLineStart, "the start of the line"},
    Row{Chord::Named(kEnd), Command::kLineEnd, "the end of the line"},
    Row{Chord::Named(kPgUp), Command::kPageUp, "a page up"},
    Row{Chord::Ctrl('R'), Command::kPageUp, "a page up"},
    Row{Chord::Named(kPgDn), Command::kPageDown, "a page down"},
    Row{Chord::Ctrl('C'), Command::kPageDown, "a page down"},
    Row{Chord::Ctrl('W'), Command::kScrollUp, "scroll up a line"},
    Row{Chord::Ctrl('Z'), Command::kScrollDown, "scroll down a line"},
    Row{Chord::Named(kDel), Command::kDeleteCharacter, "delete the character"},
    Row{Chord::Ctrl('G'), Command::kDeleteCharacter, "delete the character"},
    Row{Chord::Ctrl('T'), Command::kDeleteWord, "delete the word"},
    Row{Chord::Ctrl('Y'), Command::kDeleteLine, "delete the line"},
    Row{Chord::Named(kIns), Command::kInsertMode, "insert or overwrite"},
    Row{Chord::Ctrl('V'), Command::kInsertMode, "insert or overwrite"},
    Row{Chord::Ctrl('N'), Command::kOpenLine, "split the line, the cursor staying"},
    Row{Chord::Ctrl('L'), Command::kFind, "find again"},
    Row{Chord::Ctrl('U'), Command::kUndo, "undo"},
    Row{Chord::Ctrl('K'), Command::kBlockOrFile, "a block or file command follows"},
    Row{Chord::Ctrl('Q'), Command::kQuick, "a quick command follows"},
    Row{Chord::Named(kEnter), Command::kNewLine, "split the line"},
    Row{Chord::Named(kBackspace), Command::kBackspace, "delete the character before"},
    // What some terminals send for Backspace.
    Row{Chord::Char(U'\x7f'), Command::kBackspace, "delete the character before"},
    Row{Chord::Ctrl('I'), Command::kTab, "a tab"},
};

// Only kSave and kAbandon can end the editor; after the others the loop goes on.
enum class BlockCommand : std::uint8_t {
  kSave, kAbandon, kBlockBegin, kBlockEnd, kCopyBlock, kMoveBlock, kDeleteBlock, kRedo,
};

// The second keys after ^K, each a letter with Ctrl or without, in either case.
constexpr std::array kBlockKeymap{
    KeyRow<BlockCommand>{Chord::Char('D'), BlockCommand::kSave, "save and leave"},
    KeyRow<BlockCommand>{Chord::Char('Q'), BlockCommand::kAbandon, "leave without saving"},
    KeyRow<BlockCommand>{Chord::Char('B'), BlockCommand::kBlockBegin, "the block begins here"},
    KeyRow<BlockCommand>{Chord::Char('K'), BlockCommand::kBlockEnd, "the block ends here"},
    KeyRow<BlockCommand>{Chord::Char('C'), BlockCommand::kCopyBlock, "copy the block here"},
    KeyRow<BlockCommand>{Chord::Char('V'), BlockCommand::kMoveBlock, "move the block here"},
    KeyRow<BlockCommand>{Chord::Char('Y'), BlockCommand::kDeleteBlock, "delete the block"},
    KeyRow<BlockCommand>{Chord::Char('U'), BlockCommand::kRedo, "redo"},
};

// TextEditor has a method of the same name. In front of :: the language looks only for types and
// namespaces, so QuickCommand::kFind means this enum even inside that method.
enum class QuickCommand : std::uint8_t {
  kLineStart, kLineEnd, kTextStart, kTextEnd, kWindowTop, kWindowBottom, kFind, kDeleteToEnd,
  kToBlockBegin, kToBlockEnd,
};

// The second keys after ^Q, each a letter with Ctrl or without, in either case.
constexpr std::array kQuickKeymap{
    KeyRow<QuickCommand>{Chord::Char('S'), QuickCommand::kLineStart, "the start of the line"},
    KeyRow<QuickCommand>{Chord::Char('D'), QuickCommand::kLineEnd, "the end of the line"},
    KeyRow<QuickCommand>{Chord::Char('R'), QuickCommand::kTextStart, "the start of the text"},
    KeyRow<QuickCommand>{Chord::Char('C'), QuickCommand::kTextEnd, "the end of the text"},
    KeyRow<QuickCommand>{Chord::Char('E'), QuickCommand::kWindowTop, "the top of the window"},
    KeyRow<QuickCommand>{Chord::Char('X'), QuickCommand::kWindowBottom,
                         "the bottom of the window"},
    KeyRow<QuickCommand>{Chord::Char('F'), QuickCommand::kFind, "find"},
    KeyRow<QuickCommand>{Chord::Char('Y'), QuickCommand::kDeleteToEnd,
                         "delete to the end of the line"},
    KeyRow<QuickCommand>{Chord::Char('B'), QuickCommand::kToBlockBegin, "to the block's begin"},
    KeyRow<QuickCommand>{Chord::Char('K'), QuickCommand::kToBlockEnd, "to the block's end"},
};

// The answers of the editor's questions, YES or NO; letters in either case.
enum class Reply : std::uint8_t { kYes, kNo, kSwitch, kTake };
// Both questions use this table, but AskAbandon takes only kYes and kNo: there the arrows, Tab and
// Enter just have the question drawn again.
constexpr std::array kReplyKeymap{
    KeyRow<Reply>{Chord::Char('Y'), Reply::kYes, "yes"},
    KeyRow<Reply>{Chord::Char('N'), Reply::kNo, "no"},
    KeyRow<Reply>{Chord::Named(kEsc), Reply::kNo, "no"},
    KeyRow<Reply>{Chord::Ctrl('C'), Reply::kNo, "no"},
    KeyRow<Reply>{Chord::Named(kLeft), Reply::kSwitch, "the other answer"},
    KeyRow<Reply>{Chord::Named(kRight), Reply::kSwitch, "the other answer"},
    KeyRow<Reply>{Chord::Ctrl('I'), Reply::kSwitch, "the other answer"},
    KeyRow<Reply>{Chord::Named(kEnter), Reply::kTake, "the answer shown"},
};

// The keys of the text to find; other characters are typed into it.
enum class FindStep : std::uint8_t { kSearch, kCancel, kErase };
// Looked up before a key is taken as text, so a key listed here never becomes part of the text to
// find.
constexpr std::array kFindKeymap{
    KeyRow<FindStep>{Chord::Named(kEnter), FindStep::kSearch, "search"},
    KeyRow<FindStep>{Chord::Named(kEsc), FindStep::kCancel, "do not search"},
    KeyRow<FindStep>{Chord::Ctrl('C'), FindStep::kCancel, "do not search"},
    KeyRow<FindStep>{Chord::Ctrl('U'), FindStep::kCancel, "do not search"},
    KeyRow<FindStep>{Chord::Named(kBackspace), FindStep::kErase, "erase a character"},
    KeyRow<FindStep>{Chord::Char(U'\x7f'), FindStep::kErase, "erase a character"},
};

constexpr char32_t kFirstPrintable = 0x20;
// The upper bound of plain ASCII typing. It is a character code and has nothing to do with
// Command::kDeleteCharacter.
constexpr char32_t kDeleteCharacter = 0x7F;
constexpr char32_t kFirstAfterC1 = 0xA0;

// The UTF-8 bytes of a typed character, or nothing for a key that types none.
std::string TypedBytes(const InputEvent& key) {
  // A character with Ctrl types nothing, so Tab, which the keymap holds as Ctrl+I, needs its own
  // row and its own test in Run.
  if (key.kind != EventKind::kCharacter || key.ctrl) return {};
  const char32_t ch = key.character;
  if (ch >= kFirstPrintable && ch < kDeleteCharacter) return std::string(1, static_cast<char>(ch));
  // Refuses 0x7F to 0x9F, the surrogates and anything above 0x10FFFF, none of which is a character
  // to put into the text. So 0x9F gives nothing, while 0xE9 passes and becomes two UTF-8 bytes.
  const bool character = ch >= kFirstAfterC1 && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
  if (character) return EncodeUtf8(std::u32string(1, ch));
  return {};
}

// The second key of a two-key command as its keymap names it: a letter with
// Ctrl counts as the letter.
InputEvent Unctrl(const InputEvent& key) {
  // The keymaps after ^K and ^Q list plain letters only, so ^K ^D and ^K D both arrive at the row
  // of D.
  if (key.kind == EventKind::kCharacter && key.ctrl) return InputEvent::Character(key.character);
  return key;
}

}  // namespace

// Puts back the state of the previous run, such as the block marks, the find text and the insert
// mode, so that nothing of one file carries over to the next.
void TextEditor::Reset() {
  // The editor fills the screen as the program has laid it out.
  const ScreenSize size = display_.GridSize();
  layout_ = EditorLayoutOf(size.columns, size.rows);
  path_.clear();
  savePath_.clear();
  loadedStamp_ = {};
  failure_ = code::kOk;
  buffer_ = TextBuffer();
  history_ = EditHistory();
  // Must follow the new history, as it marks the state that counts as saved. Save takes it again
  // after each successful write.
  savedState_ = history_.State();
  cursor_ = {};
  goalColumn_ = 0;
  top_ = 0;
  left_ = 0;
  cursorX_ = 0;
  blockBegin_.reset();
  blockEnd_.reset();
  insertMode_ = true;
  findText_.clear();
  message_.clear();
  prefix_.clear();
}

// Loads the file; on failure notes why and leaves the screen as it was.
bool TextEditor::Load(const std::string& path) {
  // Covers the building of the buffer as well as the reading, since either may run out of memory.
  try {
    LoadedFile loaded = LoadEditFile(path, MemoryForText());
    failure_ = loaded.failure;
    if (failure_ != code::kOk) return false;
    // The block is moved, not copied, so a large file is not held twice at this step.
    buffer_ = TextBuffer(std::move(loaded.bytes));
    savePath_ = loaded.savePath;
    loadedStamp_ = loaded.stamp;
    return true;
  } catch (const std::bad_alloc&) {
    // Drops whatever the buffer already holds, so a failed load leaves an empty text and not one
    // without its save path and stamp.
    buffer_ = TextBuffer();
    failure_ = code::kFileTooLargeToEdit;
    return false;
  }
}

EditOutcome TextEditor::RunEditor(const std::string& path) { return Run(path, 1); }

EditOutcome TextEditor::RunEditorAt(const std::string& path, std::size_t line) {
  return Run(path, line);
}

// The order is fixed: Reset would wipe a path or text set before it, and the screen is cleared
// only once the load has succeeded.
EditOutcome TextEditor::Run(const std::string& path, std::size_t line) {
  Reset();
  path_ = path;
  if (!Load(path)) return EditOutcome::kFailed;
  if (line > 1) MoveVertically(line - 1);
  ClearScreen();
  for (;;) {
    KeepCursorShown();
    Draw();
    const InputEvent key = ReadKey();
    // Cleared only after the key is read, so a message left by one command is drawn once and stays
    // until the next key.
    message_.clear();
    const bool typing = Chord::Ctrl('I').Matches(key) || !TypedBytes(key).empty();
    // All that one key does lies between Begin and End, including the second key of a two-key
    // command and any question it asks. The cursor is given as a byte offset into the whole text.
    // End also runs when the key leaves the editor.
    history_.Begin(buffer_.OffsetOf(cursor_), typing);
    const std::optional<EditOutcome> outcome = Dispatch(key);
    history_.End(buffer_.OffsetOf(cursor_));
    if (outcome) {
      ClearScreen();
      // ReadKey does the flushing elsewhere, but no key is read after this.
      display_.Flush();
      return *outcome;
    }
  }
}

// Ctrl+Z is the editor's own key (a line down), so it does not suspend here.
// A resize lays the editor out anew at once, also under a question or a
// prompt, which draws itself again when it reads the resize.
InputEvent TextEditor::ReadKey() {
  display_.Flush();
  const InputEvent key = WaitKey(events_, CtrlZ::kIsAKey);
  // The resize is still returned to the caller: Dispatch ignores it, and the prompts go round
  // their loop and draw themselves over the new screen.
  if (key.kind == EventKind::kResize) FollowScreenSize();
  return key;
}

// Fills the screen at its new size.
void TextEditor::FollowScreenSize() {
  const ScreenSize size = display_.Size();
  // The grid and the layout take the new size before anything is drawn, because the window rows
  // and the status row are read from layout_.
  display_.ResizeGrid(size);
  layout_ = EditorLayoutOf(size.columns, size.rows);
  ClearScreen();
  KeepCursorShown();
  Draw();
}

// A turn of the wheel scrolls the window, as many lines as it turned.
void TextEditor::Wheel(int lines) {
  // At most one of the two loops runs: 3 scrolls down three times, -2 scrolls up twice, 0 does
  // nothing.
  for (int i = 0; i < lines; ++i) ScrollDown();
  for (int i = 0; i > lines; --i) ScrollUp();
}

std::optional<EditOutcome> TextEditor::Dispatch(const InputEvent& key) {
  if (key.kind == EventKind::kResize) return std::nullopt;  // laid out anew as it was read
  if (key.kind == EventKind::kWheel) {
    // The cursor keeps aiming for its column, as it does on the scroll keys.
    Wheel(key.WheelRows());
    return std::nullopt;
  }
  bool vertical = false;
  const Row* row = FindKey(kEditorKeymap, key);
  // The keymap goes first; only a key without a row is tried as text. A key that is neither
  // changes nothing in the text.
  if (row == nullptr) {
    const std::string typed = TypedBytes(key);
    if (!typed.empty()) TypeText(typed);
  } else {
    switch (row->action) {
      case Command::kUp:
        // The line is unsigned, so 0 - 1 would wrap to a huge number; on the first line the target
        // stays 0.
        MoveVertically(cursor_.line > 0 ? cursor_.line - 1 : 0);
        vertical = true;
        break;
      case Command::kDown:
        MoveVertically(cursor_.line + 1);
        vertical = true;
        break;
      case Command::kLeft: MoveLeft(); break;
      case Command::kRight: MoveRight(); break;
      case Command::kWordLeft: WordLeft(); break;
      case Command::kWordRight: WordRight(); break;
      case Command::kLineStart: cursor_.column = 0; break;
      // Line leaves out the line end, so the cursor stops before the LF or CR LF.
      case Command::kLineEnd: cursor_.column = buffer_.Line(cursor_.line).size(); break;
      case Command::kPageUp:
        PageUp();
        vertical = true;
        break;
      case Command::kPageDown:
        PageDown();
        vertical = true;
        break;
      case Command::kScrollUp:
        ScrollUp();
        vertical = true;
        break;
      case Command::kScrollDown:
        ScrollDown();
        vertical = true;
        break;
      case Command::kDeleteCharacter: DeleteCharacter(); break;
      case Command::kDeleteWord: DeleteWord(); break;
      case Command::kDeleteLine: DeleteLine(); break;
      case Command::kInsertMode: insertMode_ = !insertMode_; break;
      case Command::kOpenLine: SplitLine(false); break;
      case Command::kFind: Find(true); break;
      case Command::kUndo: Undo(); break;
      // Returns at once, since this is the one command that may give an outcome. It skips the goal
      // column below, so BlockOrFileCommand sets that itself.
      case Command::kBlockOrFile: return BlockOrFileCommand();
      case Command::kQuick: vertical = QuickCommand(); break;
      case Command::kNewLine: SplitLine(true); break;
      case Command::kBackspace: Backspace(); break;
      case Command::kTab: TypeText("\t"); break;
    }
  }
  // Up and down aim for the column the cursor had before them.
  if (!vertical) goalColumn_ = CursorColumn() - 1;
  return std::nullopt;
}

std::optional<EditOutcome> TextEditor::BlockOrFileCommand() {
  const auto* row = FindKey(kBlockKeymap, ReadCommandLetter("^K"));
  if (row != nullptr) {
    switch (row->action) {
      case BlockCommand::kSave:
        // A save that fails or is declined stays in the editor, and message_ tells why at the next
        // draw.
        if (Save()) return EditOutcome::kSaved;
        break;
      case BlockCommand::kAbandon:
        // The question comes only when there are changes to lose; an unmodified text is left at
        // once.
        if (!Modified() || AskAbandon()) return EditOutcome::kAbandoned;
        break;
      case BlockCommand::kBlockBegin: blockBegin_ = cursor_; break;
      case BlockCommand::kBlockEnd: blockEnd_ = cursor_; break;
      case BlockCommand::kCopyBlock: CopyBlock(); break;
      case BlockCommand::kMoveBlock: MoveBlock(); break;
      case BlockCommand::kDeleteBlock: DeleteBlock(); break;
      case BlockCommand::kRedo: Redo(); break;
    }
  }
  goalColumn_ = CursorColumn() - 1;
  return std::nullopt;
}

// Gives true only for the moves to the window's top and bottom, which keep the goal column as up
// and down do. An unknown second key gives false.
bool TextEditor::QuickCommand() {
  const auto* row = FindKey(kQuickKeymap, ReadCommandLetter("^Q"));
  if (row == nullptr) return false;
  switch (row->action) {
    case QuickCommand::kLineStart: cursor_.column = 0; break;
    case QuickCommand::kLineEnd: cursor_.column = buffer_.Line(cursor_.line).size(); break;
    case QuickCommand::kTextStart: cursor_ = {}; break;
    case QuickCommand::kTextEnd: cursor_ = buffer_.End(); break;
    case QuickCommand::kWindowTop: MoveVertically(top_); return true;
    case QuickCommand::kWindowBottom: MoveVertically(top_ + layout_.windowRows - 1); return true;
    case QuickCommand::kFind: Find(false); break;
    case QuickCommand::kDeleteToEnd: DeleteToLineEnd(); break;
    case QuickCommand::kToBlockBegin:
      if (blockBegin_) cursor_ = *blockBegin_;
      break;
    case QuickCommand::kToBlockEnd:
      if (blockEnd_) cursor_ = *blockEnd_;
      break;
  }
  return false;
}

InputEvent TextEditor::ReadCommandLetter(const char* prefix) {
  // Set before Draw and cleared only after ReadKey, so a resize in between redraws with the prefix
  // still in place.
  prefix_ = prefix;
  Draw();
  const InputEvent key = ReadKey();
  prefix_.clear();
  return Unctrl(key);
}

bool TextEditor::AskAbandon() {
  for (;;) {
    // Drawn on every pass, because a resize while waiting has painted the whole editor over it.
    DrawStatusText(kAbandonQuestion);
    display_.PlaceCursor(static_cast<int>(std::string_view(kAbandonQuestion).size()) + 1,
                         layout_.statusRow, true);
    const auto* row = FindKey(kReplyKeymap, ReadKey());
    if (row != nullptr && (row->action == Reply::kYes || row->action == Reply::kNo)) {
      return row->action == Reply::kYes;
    }
  }
}

// Asked when the file on disk is no longer the one that was read: NO (the
// other program's file stays) is chosen first.
bool TextEditor::AskSaveOverChangedFile() {
  // Columns count from 1. With a question of 40 characters and a first answer of 3, the answers
  // begin at 41 and 45.
  const int yesColumn = static_cast<int>(std::string_view(kChangedQuestion).size()) + 1;
  const int noColumn = yesColumn + static_cast<int>(std::string_view(kYesAnswer).size()) + 1;
  bool yes = false;
  for (;;) {
    DrawStatusText(std::string(kChangedQuestion) + kYesAnswer + " " + kNoAnswer);
    const int chosen = yes ? yesColumn : noColumn;
    const std::string_view answer = yes ? kYesAnswer : kNoAnswer;
    // Writes the chosen answer again over itself in kTextAttr, which sets it apart from the other
    // one.
    for (std::size_t i = 0; i < answer.size(); ++i) {
      display_.Put(chosen + static_cast<int>(i), layout_.statusRow,
                   Cell{static_cast<char32_t>(answer[i]), kTextAttr});
    }
    display_.PlaceCursor(chosen + 1, layout_.statusRow, false);
    const auto* row = FindKey(kReplyKeymap, ReadKey());
    if (row == nullptr) continue;
    switch (row->action) {
      case Reply::kYes: return true;
      case Reply::kNo: return false;
      case Reply::kSwitch: yes = !yes; break;
      // Enter alone therefore gives NO; an arrow or Tab first and then Enter gives YES.
      case Reply::kTake: return yes;
    }
  }
}

bool TextEditor::ReadFindText() {
  std::string text;
  std::size_t units = 0;
  for (;;) {
    const std::string shown = kFindPrompt + text;
    DrawStatusText(shown);
    const auto cells = static_cast<int>(CellWidth(shown));
    // Keeps the cursor on the screen: with 80 columns and 80 cells shown, it stays at 80 and not
    // 81.
    display_.PlaceCursor(std::min(cells + 1, layout_.columns), layout_.statusRow, true);
    const InputEvent key = ReadKey();
    const auto* row = FindKey(kFindKeymap, key);
    if (row != nullptr && row->action == FindStep::kSearch) {
      // An empty answer searches for the text of the last search again.
      if (!text.empty()) findText_ = text;
      // False when nothing was typed and there was no earlier search, so there is nothing to look
      // for.
      return !findText_.empty();
    }
    // findText_ is left alone, so the text of the last search can still be used.
    if (row != nullptr && row->action == FindStep::kCancel) return false;
    if (row != nullptr) {
      // Backspace on an empty text does nothing, and the prompt stays open.
      if (units > 0) {
        text.erase(PreviousUnit(text, text.size()));
        --units;
      }
      continue;
    }
    const std::string typed = TypedBytes(key);
    // The limit counts typed characters, not bytes: one of three UTF-8 bytes uses up one unit.
    // Past the limit a key is dropped.
    if (!typed.empty() && units < kMaxFindUnits) {
      text += typed;
      ++units;
    }
  }
}

bool TextEditor::Save() {
  // Another program may have written or replaced the file since it was read:
  // its work is not overwritten unasked.
  if (StampOf(savePath_) != loadedStamp_ && !AskSaveOverChangedFile()) {
    message_ = kKeptChangedFile;
    return false;
  }
  // The runs are views into the buffer's blocks, so the text is handed over without being joined
  // into one copy, and it must not change until the call returns.
  const std::string reason = SaveEditFile(savePath_, buffer_.Runs());
  if (reason.empty()) {
    savedState_ = history_.State();
    // The write has changed the file, so the stamp is read anew; with the old one a later Save
    // would take this write for another program's.
    loadedStamp_ = StampOf(savePath_);
    return true;
  }
  // savedState_ and loadedStamp_ keep their values here, so the changes still count as unsaved.
  message_ = " Not saved, the file is unchanged: " + reason + " ";
  return false;
}

}  // namespace sidewise
