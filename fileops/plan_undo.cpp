/*
 * Turns a journal into the plan that reverses it, and counts what that plan will do. PlanUndo
 * walks the journal backwards and maps each step that was done to zero, one or two inverse steps,
 * built by Inverse and PutBack. Nothing here touches the disk; the paths and the states found or
 * left come from the journal alone. CountUndo reads the finished plan for what will happen, and
 * the journal again for what cannot be put back.
 */
#include "fileops/plan_undo.h"

namespace sidewise {

namespace {

// A directory made again takes these bits when the plan did not know its own.
constexpr std::uint32_t kDirectoryBits = 0755;

// Name and origin carry over from the journalled step, and so does its side; a caller whose source
// lies on the opposite side must set the side afterwards.
Step Inverse(const JournalEntry& entry, StepKind kind, const std::string& source,
             const std::string& target) {
  Step step;
  step.kind = kind;
  step.side = entry.step.side;
  step.name = entry.step.name;
  step.source = source;
  step.target = target;
  step.origin = entry.step.origin;
  return step;
}

// The step that puts a kept file back where the step found it.
Step PutBack(const JournalEntry& entry, const std::string& where) {
  return Inverse(entry, StepKind::kRestore, entry.keptAt, where);
}

bool Arrived(const JournalEntry& entry) {
  return entry.result == StepResult::kDone;
}

}  // namespace

Plan PlanUndo(const Journal& journal) {
  Plan plan;
  plan.operation = "undo";
  // Flips with each undo in a row: a "copy" journal gives false, an "undo" journal with redoes
  // false gives true, one with redoes true gives false again.
  plan.redoes = journal.operation == "undo" && !journal.redoes;
  // Backwards, so that contents go before their directory: "a" made, then "a/b" copied, is undone
  // as "a/b" deleted, then "a" removed.
  for (auto at = journal.entries.rbegin(); at != journal.entries.rend(); ++at) {
    const JournalEntry& entry = *at;
    const Step& done = entry.step;
    if (!Arrived(entry)) continue;
    const Side other = OtherSide(done.side);
    switch (done.kind) {
      case StepKind::kCopyFile:
      case StepKind::kCopyLink: {
        Step step = Inverse(entry, StepKind::kDeleteFile, done.target, "");
        step.side = other;
        step.sourceFound = entry.left;
        plan.steps.push_back(std::move(step));
        break;
      }
      case StepKind::kReplaceFile: {
        if (entry.keptAt.empty()) break;  // the old file went for good
        Step step = Inverse(entry, StepKind::kDeleteFile, done.target, "");
        step.side = other;
        step.sourceFound = entry.left;
        plan.steps.push_back(std::move(step));
        // Must follow the delete, which frees the target name for the old file.
        Step back = PutBack(entry, done.target);
        back.side = other;
        back.sourceFound = done.targetFound;
        plan.steps.push_back(std::move(back));
        break;
      }
      case StepKind::kMove: {
        Step step = Inverse(entry, StepKind::kMove, done.target, done.source);
        step.side = other;
        step.sourceFound = entry.left;
        plan.steps.push_back(std::move(step));
        // The move back has vacated the target name by now, so the file it displaced can return
        // there.
        if (!entry.keptAt.empty()) {
          Step back = PutBack(entry, done.target);
          back.side = other;
          back.sourceFound = done.targetFound;
          plan.steps.push_back(std::move(back));
        }
        break;
      }
      case StepKind::kDeleteFile:
        if (!entry.keptAt.empty()) {
          Step back = PutBack(entry, done.source);
          back.sourceFound = done.sourceFound;
          plan.steps.push_back(std::move(back));
        }
        break;
      case StepKind::kMakeDirectory:
        // A directory that was already there was only merged into, and stays.
        if (!done.targetFound.exists) {
          Step step = Inverse(entry, StepKind::kRemoveDirectory, done.target, "");
          step.side = other;
          plan.steps.push_back(std::move(step));
        }
        break;
      case StepKind::kRemoveDirectory: {
        Step step = Inverse(entry, StepKind::kMakeDirectory, "", done.source);
        step.sourceFound = done.sourceFound;
        if (step.sourceFound.permissions == 0) step.sourceFound.permissions = kDirectoryBits;
        // Source and target both name the directory to make again.
        step.source = done.source;
        plan.steps.push_back(std::move(step));
        break;
      }
      case StepKind::kRename: {
        Step step = Inverse(entry, StepKind::kRename, done.target, done.source);
        step.sourceFound = entry.left;
        plan.steps.push_back(std::move(step));
        break;
      }
      case StepKind::kRestore: {
        Step step = Inverse(entry, StepKind::kDeleteFile, done.target, "");
        // The side stays as it is: a restore's target lies on the step's own side.
        step.sourceFound = entry.left;
        plan.steps.push_back(std::move(step));
        break;
      }
      case StepKind::kSkip: break;
    }
  }
  plan.origins = 0;
  return plan;
}

UndoCounts CountUndo(const Plan& undo, const Journal& journal) {
  UndoCounts counts;
  for (const Step& step : undo.steps) {
    switch (step.kind) {
      case StepKind::kDeleteFile: ++counts.copiesRemoved; break;
      case StepKind::kRestore: ++counts.putBack; break;
      case StepKind::kMove: ++counts.movedBack; break;
      case StepKind::kRename: ++counts.renamedBack; break;
      case StepKind::kMakeDirectory: ++counts.directoriesMade; break;
      case StepKind::kRemoveDirectory: ++counts.directoriesRemoved; break;
      default: break;
    }
  }
  // Counted from the journal, as a replace or delete without a kept file leaves no step in the
  // plan. A move that displaced such a file counts both here and in movedBack.
  for (const JournalEntry& entry : journal.entries) {
    const bool keeps = entry.step.kind == StepKind::kReplaceFile ||
                       entry.step.kind == StepKind::kDeleteFile ||
                       (entry.step.kind == StepKind::kMove && entry.step.targetFound.exists);
    if (Arrived(entry) && keeps && entry.keptAt.empty()) ++counts.lostForGood;
  }
  return counts;
}

}  // namespace sidewise
