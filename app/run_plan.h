#pragma once
// Every plan runs here: through the one executor, the files it replaces or
// deletes kept in the desktop trash (unless the user said otherwise), and
// its journal kept for undo.

#include <optional>
#include <string>

#include "dirmodel/plan.h"
#include "fileops/execute_plan.h"
#include "screen/program_state.h"

namespace sidewise {

// Runs the plan, told of its progress by `watch`; the journal is also the
// newest of the session's (the first that undo takes back). With Safety on,
// a plan that would replace or delete a file where no trash can take it asks
// first ("NO TRASH HERE: DELETE FOR GOOD?"); nothing when the user says no.
[[nodiscard]] std::optional<Journal> RunPlan(ProgramState& state, Platform& platform,
                                             const Plan& plan, const TransferWatch& watch);

// Runs the plan as RunPlan does, its progress on the detail row ("COPYING 3
// OF 10  30%  ...", `verb` first) and Esc stopping it before the next step.
[[nodiscard]] std::optional<Journal> RunPlanShowing(ProgramState& state, Platform& platform,
                                                    const Plan& plan, const std::string& verb);

// Keeps a journal of steps done outside a plan (a file saved from the
// difference view): into the log and the session's journals, as RunPlan does.
void RecordJournal(ProgramState& state, const Journal& journal);

// The runner that the commands on one entry hand to fileops: RunPlan.
[[nodiscard]] PlanRunner RunnerOf(ProgramState& state, Platform& platform);

}  // namespace sidewise
