#pragma once
// What the user leaves out of a plan before it runs: the rules that keep the
// steps left in a plan that can run (a step is in only while the directory
// made for it is in, a directory is removed only while every step that empties
// it is in), the replaces taken in or left out together, and the first choice
// of leaving out the replaces of a newer target.

#include <cstddef>
#include <string>

#include "dirmodel/plan.h"

namespace sidewise {

// True for a step that writes over a taken target: a replace, or a move onto a
// taken name.
[[nodiscard]] bool ReplacesTarget(const Step& step);

// True for a step on a directory: one made, one removed, or one moved whole;
// Space on it acts on every step below it too.
[[nodiscard]] bool OnDirectory(const Step& step);

// True for a step that the run will do: in, and no skip.
[[nodiscard]] inline bool Runs(const Step& step) {
  return step.included && step.kind != StepKind::kSkip;
}

// Leaves out every replace of a target newer than its source, as the first
// choice before a run (with Safety on or off).
void LeaveOutNewerTargets(Plan& plan);

// The replaces to take in: all, only those whose target is older than its
// source (the others are left out), or none; a conflict's ways stay as they are.
enum class ReplaceRule { kAll, kOlder, kNone };
void ChooseReplaces(Plan& plan, ReplaceRule rule);

// Space on a step: it is left out when it is in, taken in when it is out; on
// a directory step, every step below it on its side goes with it. A skip
// stays as it is.
void SwitchStep(Plan& plan, std::size_t index);

// Switches a mirror to an update and back: the steps only a mirror takes go
// out or come in.
void SwitchMirror(Plan& plan);

// Picks the way of the conflict of that name: `to` is the side it replaces.
void PickConflict(Plan& plan, const std::string& name, Side to);

}  // namespace sidewise
