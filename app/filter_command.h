#pragma once
// "F": the filter of the rows. A prompt on the detail row asks for a text or
// a shell pattern; only the rows whose name (path, in the tree view) holds it
// or matches it show, with V and the marks working inside them; an empty
// answer shows every row again. Esc leaves the filter as it was.

#include <string>

#include "screen/program_state.h"

namespace sidewise {

// Asks and applies; the bar stays on its row's name or goes to the nearest
// row shown. What the detail line says next.
[[nodiscard]] std::string FilterCommand(ProgramState& state, Platform& platform);

// Applies the filter (empty: none) as "F" does, the bar kept near its row.
void ApplyFilter(ProgramState& state, const std::string& filter);

}  // namespace sidewise
