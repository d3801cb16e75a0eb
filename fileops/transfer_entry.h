#pragma once
// The part that copy and move share: putting the entry under the bar into the
// other side's directory and list.

#include <cstdint>

#include "platform/files.h"
#include "screen/program_state.h"

namespace sidewise {

// What a transfer did.
struct TransferOutcome {
  std::uint16_t result = 1;  // kCopyDone, kCopyNotDone or kCopyDirectory
  bool renamed = false;      // the source was renamed into the target: it is gone
  FileIdentity copied;       // the source file as the copy found it when it opened it
};

// Copies the entry at the row of the side to the other side (for a move, a
// rename within one file system where it may), and brings the other side's
// list, row and counts up to date. Every refusal and fault is shown; a source
// that has gone from disk leaves its list, and the slot becomes the entry that
// the bar's row shows then.
[[nodiscard]] TransferOutcome TransferEntry(ProgramState& state, Platform& platform, Slot& slot,
                                            int row, Side side, bool move);

}  // namespace sidewise
