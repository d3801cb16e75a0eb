#pragma once
// Next and previous difference: the bar to the next (or previous) row that
// differs, set on when it was off, the window scrolled to show it.

#include <cstddef>
#include <optional>
#include <string>

#include "screen/program_state.h"

namespace sidewise {

// The first row from `begin` on (forward) or from it back (backward; a
// `begin` past the rows starts at the last) whose state differs; none at the end.
[[nodiscard]] std::optional<std::size_t> DifferingRowFrom(const ProgramState& state,
                                                          std::size_t begin, bool forward);

// Moves the bar to the next or previous differing row; returns the detail
// line's "no more differences" when there is none (nothing moves then).
[[nodiscard]] std::string GoToDifference(ProgramState& state, bool forward);

}  // namespace sidewise
