#pragma once
// The commands on the entry under the bar, for the main loop's keys and the
// options menu: each asks what it must, runs the operation, shows its message
// and brings the rows and the counts up to date from its outcome. Each works
// on the bar of the view state.

#include <cstdint>

#include "fileops/outcome.h"
#include "fileops/transfer_entry.h"
#include "screen/program_state.h"

namespace sidewise {

// Copies the bar's entry to the other side; kCopyDone, kCopyNotDone or kCopyDirectory.
std::uint16_t CopyCommand(ProgramState& state, Platform& platform);
// Moves the bar's entry to the other side; the same results as CopyCommand.
std::uint16_t MoveCommand(ProgramState& state, Platform& platform);
void DeleteCommand(ProgramState& state, Platform& platform);
// Opens the bar's entry in the editor (the screen kept and given back) and
// shows what the editor saved.
void EditCommand(ProgramState& state, Platform& platform);
// Asks for a new name in the rename box, then renames; true when it did. The
// bar follows the entry to the row of its new name, brought into view.
bool RenameCommand(ProgramState& state, Platform& platform);

// Shows what an operation on the bar's row did: the comparison applies it
// with the view kept on the rows (a renamed entry brought under the bar), the
// list area and the counts drawn, then its messages.
void ShowOutcome(ProgramState& state, Platform& platform, const Outcome& outcome);

}  // namespace sidewise
