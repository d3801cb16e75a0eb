#include "ui/plan_preview_choices.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sidewise {

namespace {

// True when `inner` lies below the directory `outer` on the same side.
bool Below(const Step& inner, const Step& outer) {
  return inner.side == outer.side && inner.name.size() > outer.name.size() &&
         std::string_view(inner.name).starts_with(outer.name) &&
         inner.name[outer.name.size()] == '/';
}

// The steps that make or remove a directory, by side and name, so that the
// directories above a step are found by its name's parts.
class DirectorySteps {
 public:
  explicit DirectorySteps(const Plan& plan) {
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
      const Step& step = plan.steps[i];
      if (step.kind == StepKind::kMakeDirectory || step.kind == StepKind::kRemoveDirectory) {
        steps_[{step.side, step.name}].push_back(i);
      }
    }
  }

  // Calls `visit` with the index of every such step above `step` on its side.
  template <typename Visit>
  void Above(const Step& step, Visit visit) const {
    if (steps_.empty()) return;
    for (std::size_t slash = step.name.find('/'); slash != std::string::npos;
         slash = step.name.find('/', slash + 1)) {
      const auto found = steps_.find({step.side, step.name.substr(0, slash)});
      if (found == steps_.end()) continue;
      for (const std::size_t index : found->second) visit(index);
    }
  }

 private:
  std::map<std::pair<Side, std::string>, std::vector<std::size_t>> steps_;
};

// Takes the step in or leaves it out, and then whatever its new state asks
// of the others: a step taken in takes in the directories made for it, a step
// left out leaves out the removal of the directories it would empty.
void SetIncluded(Plan& plan, const DirectorySteps& directories, std::size_t index, bool in) {
  Step& step = plan.steps[index];
  if (step.kind == StepKind::kSkip) return;
  step.included = in;
  directories.Above(step, [&plan, in](std::size_t above) {
    Step& other = plan.steps[above];
    if (in && other.kind == StepKind::kMakeDirectory) other.included = true;
    if (!in && other.kind == StepKind::kRemoveDirectory) other.included = false;
  });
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
  const DirectorySteps directories(plan);
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    if (ReplacesTarget(plan.steps[i]) && plan.steps[i].targetNewer) {
      SetIncluded(plan, directories, i, false);
    }
  }
}

void ChooseReplaces(Plan& plan, ReplaceRule rule) {
  const DirectorySteps directories(plan);
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const Step& step = plan.steps[i];
    // A conflict waits for its way to be picked on its row.
    if (!ReplacesTarget(step) || step.role == SyncRole::kConflict) continue;
    const bool in = rule == ReplaceRule::kAll || (rule == ReplaceRule::kOlder && step.targetOlder);
    SetIncluded(plan, directories, i, in);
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
  const DirectorySteps directories(plan);
  for (const std::size_t i : together) SetIncluded(plan, directories, i, in);
}

void SwitchMirror(Plan& plan) {
  if (plan.sync != SyncMode::kMirror && plan.sync != SyncMode::kUpdate) return;
  plan.sync = plan.sync == SyncMode::kMirror ? SyncMode::kUpdate : SyncMode::kMirror;
  for (Step& step : plan.steps) {
    if (step.role == SyncRole::kExtra) step.included = plan.sync == SyncMode::kMirror;
  }
}

void PickConflict(Plan& plan, const std::string& name, Side to) {
  for (Step& step : plan.steps) {
    if (step.role == SyncRole::kConflict && step.name == name) {
      step.included = OtherSide(step.side) == to;
    }
  }
}

}  // namespace sidewise
