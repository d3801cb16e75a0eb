#pragma once
// The marks the user sets on the main screen: Space on the entry under the
// bar, "+" on every entry of the bar's side that would update its partner,
// "-" for none; and the text of the marked counts on the detail line.

#include <string>

#include "screen/program_state.h"

namespace sidewise {

// Marks or unmarks the side's entry on the list row ("." and ".." never) and
// redraws the row; nothing on a blank half.
void ToggleMark(ProgramState& state, Side side, int row);

// True when the row counts as a difference (Comparison::IsDifference) and its entry of
// `side` is newer than its partner or has none: the rows that a copy from
// that side brings up to date.
[[nodiscard]] bool UpdatesOtherSide(const ProgramState& state, const PairedRow& row, Side side);

// Marks the side's entry of every row of the view (only those that differ
// while "V" shows them) for which UpdatesOtherSide holds, and redraws the list.
void MarkEveryNewer(ProgramState& state, Side side);

// Marks the side's entry of every row of the view that counts as a
// difference (Comparison::IsDifference): one that differs from its partner in
// any way or has none, the rows that "V" shows on that side.
void MarkEveryDifferent(ProgramState& state, Side side);

// Unmarks every entry of both sides, those of directories left behind too,
// and redraws the list.
void ClearEveryMark(ProgramState& state);

// The marked counts and bytes of both sides, "marked: left 12 (3.3 MiB),
// right 0"; empty when nothing is marked.
[[nodiscard]] std::string MarksText(const ProgramState& state);

}  // namespace sidewise
