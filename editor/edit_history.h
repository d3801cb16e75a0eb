#pragma once
// The changes made in the editor, for undo and redo: the last kUndoDepth
// commands, each a group of the insertions and erasures it made, with where
// the cursor stood before and after. A run of typed characters is one command.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "editor/text_buffer.h"

namespace sidewise {

inline constexpr std::size_t kUndoDepth = 1000;

// One step: at the byte offset, `removed` was taken out and `inserted` put in.
struct TextChange {
  std::size_t offset = 0;
  TextPiece removed;
  TextPiece inserted;
};

struct ChangeGroup {
  std::vector<TextChange> changes;
  std::size_t cursorBefore = 0;  // byte offsets of the cursor
  std::size_t cursorAfter = 0;
  std::uint64_t id = 0;
};

class EditHistory {
 public:
  // A command begins with the cursor at that offset; a typed character that
  // follows typing goes on in the group of the typing before it.
  void Begin(std::size_t cursor, bool typing);
  void Add(TextChange change);
  // The command has ended with the cursor at that offset; a command that
  // changed nothing leaves no group.
  void End(std::size_t cursor);

  [[nodiscard]] bool CanUndo() const { return !undo_.empty(); }
  [[nodiscard]] bool CanRedo() const { return !redo_.empty(); }
  // The group to take back (it moves to the redo list) / to make again.
  const ChangeGroup& Undo();
  const ChangeGroup& Redo();

  // A number that names the state of the text: the same number, the same text.
  [[nodiscard]] std::uint64_t State() const { return undo_.empty() ? baseId_ : undo_.back().id; }

 private:
  std::deque<ChangeGroup> undo_;
  std::vector<ChangeGroup> redo_;
  ChangeGroup open_;
  bool lastWasTyping_ = false;
  std::uint64_t nextId_ = 1;
  std::uint64_t baseId_ = 0;  // the state below the oldest group kept
};

}  // namespace sidewise
