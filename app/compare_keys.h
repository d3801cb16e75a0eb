#pragma once
// The keys that compare contents: "=" for the pair under the bar and "A" for
// every pair of equal size, with a progress line on the detail row and Esc to
// stop. What they find is kept in ProgramState::comparisons and shown on the
// rows ("==", "<>", the colours) and on the detail line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dirmodel/compare_pairs.h"
#include "screen/program_state.h"

namespace sidewise {

// Compares the pair on the list row (two links by their texts) and redraws
// the row. Returns what the detail line should say instead of the entry's
// details (when the row holds no pair of two files or of two links, or Esc
// stopped the comparison), else empty.
[[nodiscard]] std::string CompareRowPair(ProgramState& state, Platform& platform, int row);

// Compares every pair of two files (or two links) of equal size whose contents are not known
// yet, showing the progress on the detail row; Esc stops it and the results
// found so far stay. Redraws the list and returns the summary for the detail line.
[[nodiscard]] std::string CompareEveryPair(ProgramState& state, Platform& platform);

// The progress line of comparing every pair, after that many milliseconds, in
// `columns` cells where it can: the rate, then the bytes give way.
[[nodiscard]] std::string PairsProgressText(const PairsProgress& progress,
                                            std::int64_t milliseconds, std::size_t columns);

}  // namespace sidewise
