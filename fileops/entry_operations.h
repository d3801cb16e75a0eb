#pragma once
// The operations on the entry under the selection bar. Each receives the
// selected slot by reference and leaves in it the slot the bar's row shows.

#include <cstdint>

#include "screen/program_state.h"

namespace sidewise {

// Results of CopyEntry and MoveEntry.
inline constexpr std::uint16_t kCopyDone = 0;
inline constexpr std::uint16_t kCopyNotDone = 1;
inline constexpr std::uint16_t kCopyDirectory = 204;

// Prints the diagnostic listing of both tables' links (the options menu's ">").
using LinkDumper = void (*)(ProgramState& state, Platform& platform);
// Pops up the menu of actions for the entry under the bar and runs the one chosen.
void OptionsMenu(ProgramState& state, Platform& platform, Slot& slot, int row, Side side,
                 LinkDumper dumpLinks);
// Copies the entry under the bar to the other side's directory under its name.
std::uint16_t CopyEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
// Copies the entry to the other side, then deletes it on its own side.
std::uint16_t MoveEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
void DeleteEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
// Asks for a new name and renames the entry in its own directory.
void RenameEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side);
// Opens the entry in the editor and refreshes its row afterwards. An entry
// whose file has gone leaves the list: the caller then takes the slot of the
// bar's row afresh.
void EditEntry(ProgramState& state, Platform& platform, int column, Slot slot, int row);

}  // namespace sidewise
