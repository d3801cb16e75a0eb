#pragma once
// The executor of a plan whose steps touch a side on another host: the
// same steps, checks and journal as for local sides, but the copies between
// hosts go many in one transfer (Files::CopyBetweenHosts), gathered until a
// step that may depend on them, their targets' identities checked in one
// question before (a replaced target must be as listed) and after (what
// arrived, what each left for undo); every other step goes one at a time
// through the file services, which run it on its host.

#include "dirmodel/plan.h"
#include "fileops/execute_plan.h"
#include "platform/files.h"

namespace sidewise {

// True when a step of the plan names a path on another host.
[[nodiscard]] bool TouchesRemoteSide(const Plan& plan);

// Runs the plan as ExecutePlan does.
[[nodiscard]] Journal ExecuteRemotePlan(Files& files, const Plan& plan, const Keeper& keeper,
                                        const TransferWatch& watch, const StepDone& stepDone);

}  // namespace sidewise
