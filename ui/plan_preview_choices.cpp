#include "ui/plan_preview_choices.h"

#include <string_view>
#include <vector>

namespace sidewise {

namespace {

// True when `inner` lies below the directory `outer` on the same side.
bool Below(const Step& inner, const Step& outer) {
  return inner.side == outer.side && inner.name.size() > outer.name.size() &&
         std::string_view(inner.name).starts_with(outer.name) &&
         inner.name[outer.name.size()] == '/';
}

// Takes the step in or leaves it out, and then whatever its new state asks
// of the others: a step taken in takes in the directories made for it, a step
// left out leaves out the removal of the directories it would empty.
void SetIncluded(Plan& plan, std::size_t index, bool in) {
  Step& step = plan.steps[index];
  if (step.kind == StepKind::kSkip) return;
  step.included = in;
  for (Step& other : plan.steps) {
    if (!Below(step, other)) continue;
    if (in && other.kind == StepKind::kMakeDirectory) other.included = true;
    if (!in && other.kind == StepKind::kRemoveDirectory) other.included = false;
  }
}

}  // namespace

bool ReplacesTarget(const Step& step) {
  return step.kind == StepKind::kReplaceFile ||
         (step.kind == StepKind::kMove && step.targetFound.exists);
}

bool OnDirectory(const Step& step) {
  return step.kind == StepKind::kMakeDirectory || step.kind == StepKind::kRemoveDirectory ||
         (step.kind == StepKind::kMove && step.sourceFound.directory &&
          !step.sourceFound.symbolicLink);
}

void LeaveOutNewerTargets(Plan& plan) {
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    if (ReplacesTarget(plan.steps[i]) && plan.steps[i].targetNewer) SetIncluded(plan, i, false);
  }
}

void ChooseReplaces(Plan& plan, ReplaceRule rule) {
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const Step& step = plan.steps[i];
    if (!ReplacesTarget(step)) continue;
    const bool in = rule == ReplaceRule::kAll || (rule == ReplaceRule::kOlder && step.targetOlder);
    SetIncluded(plan, i, in);
  }
}

void SwitchStep(Plan& plan, std::size_t index) {
  const Step& step = plan.steps[index];
  if (step.kind == StepKind::kSkip) return;
  const bool in = !step.included;
  std::vector<std::size_t> together{index};
  if (OnDirectory(step)) {
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
      if (Below(plan.steps[i], step)) together.push_back(i);
    }
  }
  for (const std::size_t i : together) SetIncluded(plan, i, in);
}

}  // namespace sidewise
