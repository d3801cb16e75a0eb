#pragma once
// F3 and "X": the difference view of the pair of files under the bar, and
// the saving of the files whose changes the user took across: each written
// as the editor saves, its old version kept in the trash, the save in the
// session's journals so that "U" takes it back, both sides read again.

#include <string>

#include "screen/program_state.h"

namespace sidewise {

// Shows the pair under the bar and saves what the user chose; what the
// detail row says afterwards ("NOT A PAIR OF FILES" where the bar is on none,
// "saved css/site.css"), or empty.
[[nodiscard]] std::string DiffCommand(ProgramState& state, Platform& platform);

}  // namespace sidewise
