#pragma once
// What a file operation did: the message for the user and the entries of the
// lists that it changed. The operations ask nothing and draw nothing; the
// caller shows the message and brings the rows and the counts up to date.

#include <functional>
#include <optional>

#include "dirmodel/dir_list.h"
#include "platform/files.h"

namespace sidewise {

// One entry of one side.
struct EntryRef {
  Side side = Side::kLeft;
  Slot slot = 0;
};

struct Outcome {
  MessageCode message = code::kOk;      // shown when not 0
  MessageCode nextMessage = code::kOk;  // a second fault, shown after the first
  bool done = false;  // it did what was asked (a move: the file arrived, whatever of the source)

  // What changed in the lists, in the order the caller shows it.
  std::optional<EntryRef> refreshed;  // given what the disk holds now
  std::optional<EntryRef> replaced;   // given the data of the file that replaced its own
  std::optional<EntryRef> added;      // linked into its list, beside the row's other half
  std::optional<EntryRef> removed;    // taken out of its list: its file has gone
  std::optional<EntryRef> renamed;    // under its new name, linked at its place in name order
};

// What a copy or a move does about a target name that is taken.
enum class ExistingTarget {
  kAsk,      // replaced when `askReplace` says so
  kReplace,  // replaced
  kSkip,     // left alone: nothing is done
};

// A copy or a move of one entry into the other side's directory and list.
struct TransferRequest {
  Side side = Side::kLeft;  // the side of the source
  Slot slot = 0;            // the source entry; 0 when the row shows none
  Slot shownTarget = 0;     // the other side's entry on the same row, or 0
  Slot linkAfter = 0;       // where a new target entry is linked in: after this one
  ExistingTarget policy = ExistingTarget::kReplace;
  std::function<bool()> askReplace;  // for kAsk: true to replace
  CopyProgress progress;             // hears the bytes copied; false stops the copy
};

}  // namespace sidewise
