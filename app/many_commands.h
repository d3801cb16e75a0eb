#pragma once
// The commands on many entries: C and M on a whole directory, and C, M and D
// on every marked entry of the bar's side, in the order of the rows. Each
// surveys first, asks once (with Safety on, the warning box naming what will
// happen; then one question for all taken targets), shows its progress over
// the whole run on the detail row, clears the marks of the entries done and
// reads both sides again. Each gives the one line that says what was done.

#include <cstddef>
#include <string>
#include <vector>

#include "fileops/journal_summary.h"
#include "screen/program_state.h"

namespace sidewise {

// The marked slots of the side in name order that the filter lets show: a
// mark the filter hides is kept, never acted on.
[[nodiscard]] std::vector<Slot> ShownMarkedSlots(const ProgramState& state, Side side);

// True when the bar's entry is a directory other than "." and ".." (a link
// to one is no directory here: it is copied as a link).
[[nodiscard]] bool DirectoryUnderBar(const ProgramState& state);

// True when the bar's entry would go onto a taken name: the row shows the
// other side's entry, or the disk holds one under its name there. The copy-over
// question is then the one question a copy or a move asks.
[[nodiscard]] bool TargetTaken(const ProgramState& state, Platform& platform);

// True when a copy of the bar's entry makes directories on its way: the
// other side shows "NO DIRECTORY", or lacks the directory of a tree row.
[[nodiscard]] bool WayMissing(const ProgramState& state, Platform& platform);

// Copies (or moves) the marked entries of the bar's side, or, with `marked`
// false, the directory under the bar. With Safety on and `ask`, the warning
// box says what the survey counted and asks first; `ask` false: the options
// menu's command, without that question. The summary line, or empty when
// nothing was done.
[[nodiscard]] std::string TransferMany(ProgramState& state, Platform& platform, bool move, bool marked, bool ask);

// Deletes the marked entries of the bar's side; the summary line, or empty.
[[nodiscard]] std::string DeleteMarked(ProgramState& state, Platform& platform, bool ask);

// "copied 11 files, made 2 directories, skipped 1 newer target, failed 0",
// then the first failure's message and name: files and directories counted
// apart, and only for what was done.
[[nodiscard]] std::string TransferSummaryText(const TransferSummary& summary, bool move);
[[nodiscard]] std::string DeleteSummaryText(const DeleteSummary& summary);

}  // namespace sidewise
