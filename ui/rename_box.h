#pragma once
// The "RENAME FILE" box: the entry's current name and a field for the new one.

#include <optional>
#include <string>

#include "screen/program_state.h"

namespace sidewise {

// Shows the box over the view and returns the name typed, or nothing when the
// user left with Esc; the cells under the box are given back.
[[nodiscard]] std::optional<std::string> AskNewName(ProgramState& state, Platform& platform,
                                                    const DirEntry& entry);

}  // namespace sidewise
