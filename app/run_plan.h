#pragma once
// Every plan runs here: through the one executor, the files it replaces or
// deletes kept in the desktop trash (unless the user said otherwise), and
// its journal kept for undo.

#include "dirmodel/plan.h"
#include "fileops/execute_plan.h"
#include "screen/program_state.h"

namespace sidewise {

// Runs the plan, told of its progress by `watch`; the journal is also the
// newest of the session's (the first that undo takes back).
Journal RunPlan(ProgramState& state, Platform& platform, const Plan& plan,
                const TransferWatch& watch);

// The runner that the commands on one entry hand to fileops: RunPlan.
[[nodiscard]] PlanRunner RunnerOf(ProgramState& state, Platform& platform);

}  // namespace sidewise
