#include "app/run_plan.h"

namespace sidewise {

Journal RunPlan(ProgramState& state, Platform& platform, const Plan& plan,
                const TransferWatch& watch) {
  const Keeper keeper;
  Journal journal = ExecutePlan(platform.files, plan, keeper, watch);
  state.journals.push_back(journal);
  return journal;
}

PlanRunner RunnerOf(ProgramState& state, Platform& platform) {
  return [&state, &platform](const Plan& plan, const TransferWatch& watch) {
    return RunPlan(state, platform, plan, watch);
  };
}

}  // namespace sidewise
