#pragma once
// The commands on the entry under the bar, for the main loop's keys and the
// options menu: each asks what it must, runs the operation, shows its message
// and brings the rows and the counts up to date from its outcome. Each takes
// the selected slot by reference and leaves in it the slot the bar's row shows.

#include <cstdint>

#include "fileops/outcome.h"
#include "fileops/transfer_entry.h"
#include "screen/program_state.h"

namespace sidewise {

// Copies the entry to the other side; kCopyDone, kCopyNotDone or kCopyDirectory.
std::uint16_t CopyCommand(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
// Moves the entry to the other side; the same results as CopyCommand.
std::uint16_t MoveCommand(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
void DeleteCommand(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
// Opens the entry in the editor (the screen kept and given back) and shows
// what the editor saved.
void EditCommand(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
// Asks for a new name in the rename box, then renames; true when it did. The
// bar's row follows the entry to the row of its new name, brought into view.
bool RenameCommand(ProgramState& state, Platform& platform, Slot& slot, int& row, Side side);

// Shows what an operation on the row did: the changed entries on the row
// (or, renamed, on the row of their name), the counts, then its messages.
void ShowOutcome(ProgramState& state, Platform& platform, const Outcome& outcome, int row);

}  // namespace sidewise
