#pragma once
// The operations on the entry under the selection bar. Each receives the
// selected slot by reference and leaves in it the slot the bar's row shows.

#include "screen/program_state.h"

namespace sidewise {

void OptionsMenu(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
void CopyEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
void MoveEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
void DeleteEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
void RenameEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
// Opens the entry in the editor and refreshes its row afterwards.
void EditEntry(ProgramState& state, Platform& platform, int column, Slot slot, int row);

}  // namespace sidewise
