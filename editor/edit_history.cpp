/*
 * Gathers the changes added between Begin and End into one group and moves whole groups between
 * the undo and redo lists; no text is changed here.
 */
#include "editor/edit_history.h"

#include <utility>

namespace sidewise {

void EditHistory::Begin(std::size_t cursor, bool typing) {
  // Typing joins the last group only if the cursor still stands where that group ended and nothing
  // was undone since.
  const bool goesOn = typing && lastWasTyping_ && redo_.empty() && !undo_.empty() &&
                      undo_.back().cursorAfter == cursor;
  if (goesOn) {
    open_ = std::move(undo_.back());
    undo_.pop_back();
  } else {
    open_ = ChangeGroup{};
    open_.cursorBefore = cursor;
  }
  lastWasTyping_ = typing;
}

void EditHistory::Add(TextChange change) {
  open_.changes.push_back(std::move(change));
}

void EditHistory::End(std::size_t cursor) {
  if (open_.changes.empty()) {
    lastWasTyping_ = false;
    return;
  }
  open_.cursorAfter = cursor;
  // A group that goes on gets a new id too, as its text has changed.
  open_.id = nextId_++;
  undo_.push_back(std::move(open_));
  open_ = ChangeGroup{};
  redo_.clear();
  if (undo_.size() > kUndoDepth) {
    // With all kept groups undone, the text is the one this dropped group left.
    baseId_ = undo_.front().id;
    undo_.pop_front();
  }
}

const ChangeGroup& EditHistory::Undo() {
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  lastWasTyping_ = false;
  return redo_.back();
}

const ChangeGroup& EditHistory::Redo() {
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  lastWasTyping_ = false;
  return undo_.back();
}

}  // namespace sidewise
