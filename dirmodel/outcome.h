#pragma once
// What an operation did to the lists: the message for the user and the
// entries that it changed. The comparison model applies it to its rows; the
// caller shows the message.

#include <optional>

#include "dirmodel/dir_list.h"
#include "platform/message_code.h"

namespace sidewise {

// One entry of one side.
struct EntryRef {
  Side side = Side::kLeft;
  Slot slot = 0;
  friend bool operator==(const EntryRef&, const EntryRef&) = default;
};

struct Outcome {
  MessageCode message = code::kOk;      // shown when not 0
  MessageCode nextMessage = code::kOk;  // a second fault, shown after the first
  bool done = false;  // it did what was asked (a move: the file arrived, whatever of the source)

  // What changed in the lists, in the order the rows take it.
  std::optional<EntryRef> refreshed;  // given what the disk holds now
  std::optional<EntryRef> replaced;   // given the data of the file that replaced its own
  std::optional<EntryRef> added;      // linked into its list, beside the row's other half
  std::optional<EntryRef> removed;    // taken out of its list: its file has gone
  std::optional<EntryRef> renamed;    // under its new name, linked at its place in name order
};

}  // namespace sidewise
