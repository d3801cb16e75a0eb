#include "editor/text_editor.h"

#include <algorithm>
#include <new>

#include "platform/cp437.h"
#include "editor/editor_file.h"
#include "platform/event_reader.h"
#include "editor/text_units.h"
#include "platform/utf8.h"

namespace sidewise {

using namespace editor_layout;

namespace {

using keychar::kEnter;
constexpr int kEscape = 27;
using keychar::kBackspace;
constexpr int kTab = 9;
constexpr int kDelete = 127;  // what some terminals send for Backspace

constexpr int Ctrl(char letter) {
  return letter - 'A' + 1;
}

// The UTF-8 bytes of a typed character, or nothing for a key that types none.
std::string TypedBytes(int code) {
  if (code >= 32 && code < 127) return std::string(1, static_cast<char>(code));
  if (code >= 128 && code <= 255) {
    return EncodeUtf8(std::u32string(1, Cp437ToUnicode(static_cast<std::uint8_t>(code))));
  }
  if (code >= kWideCharBase) {
    const auto ch = static_cast<char32_t>(code - kWideCharBase);
    const bool character = ch >= 0xA0 && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
    if (character) return EncodeUtf8(std::u32string(1, ch));
  }
  return {};
}

}  // namespace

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
  try {
    LoadedFile loaded = LoadEditFile(path, MemoryForText());
    failure_ = loaded.failure;
    if (failure_ != code::kOk) return false;
    buffer_ = TextBuffer(std::move(loaded.bytes));
    savePath_ = loaded.savePath;
    loadedStamp_ = loaded.stamp;
    return true;
  } catch (const std::bad_alloc&) {
    buffer_ = TextBuffer();
    failure_ = code::kFileTooLargeToEdit;
    return false;
  }
}

EditOutcome TextEditor::RunEditor(const std::string& path) {
  Reset();
  path_ = path;
  if (!Load(path)) return EditOutcome::kFailed;
  ClearScreen();
  for (;;) {
    KeepCursorShown();
    Draw();
    const Key key = ReadKey();
    message_.clear();
    const bool typing = !key.extended && (key.code == kTab || !TypedBytes(key.code).empty());
    history_.Begin(buffer_.OffsetOf(cursor_), typing);
    const std::optional<EditOutcome> outcome = Dispatch(key);
    history_.End(buffer_.OffsetOf(cursor_));
    if (outcome) {
      ClearScreen();
      display_.Flush();
      return *outcome;
    }
  }
}

TextEditor::Key TextEditor::ReadKey() {
  display_.Flush();
  const PcKey key = WaitPcKey(events_);
  return Key{key.code, key.extended};
}

std::optional<EditOutcome> TextEditor::Dispatch(Key key) {
  bool vertical = false;
  if (key.extended) {
    switch (key.code) {
      case scan::kUp:
        MoveVertically(cursor_.line > 0 ? cursor_.line - 1 : 0);
        vertical = true;
        break;
      case scan::kDown:
        MoveVertically(cursor_.line + 1);
        vertical = true;
        break;
      case scan::kLeft: MoveLeft(); break;
      case scan::kRight: MoveRight(); break;
      case scan::kCtrlLeft: WordLeft(); break;
      case scan::kCtrlRight: WordRight(); break;
      case scan::kHome: cursor_.column = 0; break;
      case scan::kEnd: cursor_.column = buffer_.Line(cursor_.line).size(); break;
      case scan::kPgUp:
        PageUp();
        vertical = true;
        break;
      case scan::kPgDn:
        PageDown();
        vertical = true;
        break;
      case scan::kDel: DeleteCharacter(); break;
      case scan::kIns: insertMode_ = !insertMode_; break;
      default: break;
    }
  } else {
    switch (key.code) {
      case Ctrl('E'):
        MoveVertically(cursor_.line > 0 ? cursor_.line - 1 : 0);
        vertical = true;
        break;
      case Ctrl('X'):
        MoveVertically(cursor_.line + 1);
        vertical = true;
        break;
      case Ctrl('S'): MoveLeft(); break;
      case Ctrl('D'): MoveRight(); break;
      case Ctrl('A'): WordLeft(); break;
      case Ctrl('F'): WordRight(); break;
      case Ctrl('R'):
        PageUp();
        vertical = true;
        break;
      case Ctrl('C'):
        PageDown();
        vertical = true;
        break;
      case Ctrl('W'):
        ScrollUp();
        vertical = true;
        break;
      case Ctrl('Z'):
        ScrollDown();
        vertical = true;
        break;
      case Ctrl('G'): DeleteCharacter(); break;
      case Ctrl('T'): DeleteWord(); break;
      case Ctrl('Y'): DeleteLine(); break;
      case Ctrl('V'): insertMode_ = !insertMode_; break;
      case Ctrl('N'): SplitLine(false); break;
      case Ctrl('L'): Find(true); break;
      case Ctrl('U'): Undo(); break;
      case Ctrl('K'): return BlockOrFileCommand();
      case Ctrl('Q'): vertical = QuickCommand(); break;
      case kEnter: SplitLine(true); break;
      case kBackspace:
      case kDelete: Backspace(); break;
      case kTab: TypeText("\t"); break;
      default: {
        const std::string typed = TypedBytes(key.code);
        if (!typed.empty()) TypeText(typed);
        break;
      }
    }
  }
  // Up and down aim for the column the cursor had before them.
  if (!vertical) goalColumn_ = CursorColumn() - 1;
  return std::nullopt;
}

std::optional<EditOutcome> TextEditor::BlockOrFileCommand() {
  switch (ReadCommandLetter("^K")) {
    case 'D':
      if (Save()) return EditOutcome::kSaved;
      break;
    case 'Q':
      if (!Modified() || AskAbandon()) return EditOutcome::kAbandoned;
      break;
    case 'B': blockBegin_ = cursor_; break;
    case 'K': blockEnd_ = cursor_; break;
    case 'C': CopyBlock(); break;
    case 'V': MoveBlock(); break;
    case 'Y': DeleteBlock(); break;
    case 'U': Redo(); break;
    default: break;
  }
  goalColumn_ = CursorColumn() - 1;
  return std::nullopt;
}

bool TextEditor::QuickCommand() {
  switch (ReadCommandLetter("^Q")) {
    case 'S': cursor_.column = 0; break;
    case 'D': cursor_.column = buffer_.Line(cursor_.line).size(); break;
    case 'R': cursor_ = {}; break;
    case 'C': cursor_ = buffer_.End(); break;
    case 'E': MoveVertically(top_); return true;
    case 'X': MoveVertically(top_ + layout_.windowRows - 1); return true;
    case 'F': Find(false); break;
    case 'Y': DeleteToLineEnd(); break;
    case 'B':
      if (blockBegin_) cursor_ = *blockBegin_;
      break;
    case 'K':
      if (blockEnd_) cursor_ = *blockEnd_;
      break;
    default: break;
  }
  return false;
}

int TextEditor::ReadCommandLetter(const char* prefix) {
  prefix_ = prefix;
  Draw();
  const Key key = ReadKey();
  prefix_.clear();
  if (key.extended) return 0;
  if (key.code >= 1 && key.code <= 26) return 'A' + key.code - 1;
  if (key.code >= 'a' && key.code <= 'z') return key.code - 'a' + 'A';
  if (key.code >= 'A' && key.code <= 'Z') return key.code;
  return 0;
}

bool TextEditor::AskAbandon() {
  for (;;) {
    DrawStatusText(kAbandonQuestion);
    display_.PlaceCursor(static_cast<int>(std::string_view(kAbandonQuestion).size()) + 1,
                         layout_.statusRow, true);
    const Key key = ReadKey();
    if (key.extended) continue;
    if (key.code == 'Y' || key.code == 'y') return true;
    if (key.code == 'N' || key.code == 'n' || key.code == kEscape) return false;
  }
}

// Asked when the file on disk is no longer the one that was read: NO (the
// other program's file stays) is chosen first.
bool TextEditor::AskSaveOverChangedFile() {
  const int yesColumn = static_cast<int>(std::string_view(kChangedQuestion).size()) + 1;
  const int noColumn = yesColumn + static_cast<int>(std::string_view(kYesAnswer).size()) + 1;
  bool yes = false;
  for (;;) {
    DrawStatusText(std::string(kChangedQuestion) + kYesAnswer + " " + kNoAnswer);
    const int chosen = yes ? yesColumn : noColumn;
    const std::string_view answer = yes ? kYesAnswer : kNoAnswer;
    for (std::size_t i = 0; i < answer.size(); ++i) {
      display_.Put(chosen + static_cast<int>(i), layout_.statusRow,
                   Cell{static_cast<char32_t>(answer[i]), kTextAttr});
    }
    display_.PlaceCursor(chosen + 1, layout_.statusRow, false);
    const Key key = ReadKey();
    if (key.extended && (key.code == scan::kLeft || key.code == scan::kRight)) {
      yes = !yes;
      continue;
    }
    if (key.extended) continue;
    if (key.code == 'Y' || key.code == 'y') return true;
    if (key.code == 'N' || key.code == 'n' || key.code == kEscape) return false;
    if (key.code == kTab) yes = !yes;
    if (key.code == kEnter) return yes;
  }
}

bool TextEditor::ReadFindText() {
  std::string text;
  std::size_t units = 0;
  for (;;) {
    const std::string shown = kFindPrompt + text;
    DrawStatusText(shown);
    const auto cells = static_cast<int>(CellWidth(shown));
    display_.PlaceCursor(std::min(cells + 1, layout_.columns), layout_.statusRow, true);
    const Key key = ReadKey();
    if (key.extended) continue;
    if (key.code == kEnter) {
      // An empty answer searches for the text of the last search again.
      if (!text.empty()) findText_ = text;
      return !findText_.empty();
    }
    if (key.code == kEscape || key.code == Ctrl('U')) return false;
    if (key.code == kBackspace || key.code == kDelete) {
      if (units > 0) {
        text.erase(PreviousUnit(text, text.size()));
        --units;
      }
      continue;
    }
    const std::string typed = TypedBytes(key.code);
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
  const std::string reason = SaveEditFile(savePath_, buffer_.Runs());
  if (reason.empty()) {
    savedState_ = history_.State();
    loadedStamp_ = StampOf(savePath_);
    return true;
  }
  message_ = " Not saved, the file is unchanged: " + reason + " ";
  return false;
}

}  // namespace sidewise
