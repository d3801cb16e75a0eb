#pragma once
// The keys that make one side like the other: ">" the right like the left,
// "<" the left like the right (a mirror, or with "U" in the preview an
// update that deletes nothing), and "Y" both ways. Each plans the rows the
// listing shows, opens the preview of its plan, runs what is left in through
// RunPlan (journal, trash, undo), reads both sides again and says what was done.

#include <string>

#include <vector>

#include "dirmodel/plan.h"
#include "fileops/plan_sync.h"
#include "screen/program_state.h"

namespace sidewise {

// The rows of the listing as the plan of a mirror, an update or both ways
// sees them, "." and ".." left out.
[[nodiscard]] std::vector<SyncRow> SyncRowsOf(const ProgramState& state);

// Plans, previews and runs; `from` is the source side of a mirror. The
// summary line, or what the detail line says when nothing was done.
[[nodiscard]] std::string SyncCommand(ProgramState& state, Platform& platform, SyncMode mode,
                                      Side from);

// "mirror: copied 3 files, replaced 2, deleted 4 files and 1 directory, made 1
// directory, 2 excluded, failed 0" (each count but the copies and the failures
// only when not 0), then the first failure's message and name.
[[nodiscard]] std::string SyncSummaryText(const Plan& plan, const Journal& journal);

}  // namespace sidewise
