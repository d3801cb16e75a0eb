/*
 * Turns the listed rows into a sync plan, lets the user adjust it in a preview, runs it and words
 * the result. SyncCommand drives a loop: SyncRowsOf gives the rows, PlanSync makes the plan, and
 * the preview cancels, runs it or asks for the contents to be compared first. In that last case
 * the plan is made again from the new row states, with the user's choices carried over by side,
 * name and kind. After a run, SyncSummaryText counts the journal's entries and the lists are
 * brought up to date from the same journal.
 */
#include "app/sync_command.h"

#include <map>
#include <optional>
#include <tuple>

#include "app/apply_journal.h"
#include "app/compare_keys.h"
#include "app/enter_pair.h"
#include "app/progress_row.h"
#include "app/run_plan.h"
#include "dirmodel/paths.h"
#include "fileops/plan_sync.h"
#include "ui/message_texts.h"
#include "ui/messages.h"
#include "ui/plan_preview.h"

namespace sidewise {

namespace {

// A link is not taken for a directory, whatever its attributes say. The test for kNoEntry comes
// first because such a slot must not be used as an index.
bool ListedDirectory(const DirList& list, Slot slot) {
  return slot != kNoEntry && attr::IsDirectory(list[slot].attr) && !list[slot].link;
}

// The user's in and out of a plan's steps, by each step's side, name and kind.
using Choices = std::map<std::tuple<Side, std::string, StepKind>, bool>;

Choices ChoicesOf(const Plan& plan) {
  Choices choices;
  // The kind is part of the key, so a choice made on a replacement does not pass to a step of
  // another kind that a later plan has for the same name.
  for (const Step& step : plan.steps) choices[{step.side, step.name, step.kind}] = step.included;
  return choices;
}

// A plan made anew keeps the choices made on its steps before; new steps start as planned.
void KeepChoices(Plan& plan, const Choices& choices) {
  for (Step& step : plan.steps) {
    const auto chosen = choices.find({step.side, step.name, step.kind});
    if (chosen != choices.end()) step.included = chosen->second;
  }
}

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::vector<SyncRow> SyncRowsOf(const ProgramState& state) {
  std::vector<SyncRow> rows;
  for (const PairedRow& row : state.rows) {
    const std::string_view name = NameOfRow(state.left, state.right, row);
    if (name == "." || name == "..") continue;
    // StateOf is asked on each call, so rows built after a comparison carry its findings. A side
    // without an entry counts as not being a directory.
    rows.push_back({std::string(name), state.comparison.StateOf(row),
                    ListedDirectory(state.left, row.left), ListedDirectory(state.right, row.right)});
  }
  return rows;
}

// Counts results from the journal, not the plan, so steps that were planned but not done do not
// appear as done. The plan gives only the mode and the number of excluded entries.
std::string SyncSummaryText(const Plan& plan, const Journal& journal) {
  std::size_t copied = 0, replaced = 0, deletedFiles = 0, removed = 0, made = 0;
  std::size_t skipped = 0, failed = 0;
  MessageCode firstFault = code::kOk;
  std::string firstName;
  for (const JournalEntry& entry : journal.entries) {
    const Step& step = entry.step;
    if (entry.result == StepResult::kFailed) {
      ++failed;
      // Failures of every kind are counted, but only the first one with a fault code is named at
      // the end.
      if (firstFault == code::kOk) {
        firstFault = entry.fault;
        firstName = step.name;
      }
      continue;
    }
    // Only steps planned as skips count here; another step that ended as skipped is left out of
    // the summary.
    if (entry.result == StepResult::kSkipped && step.kind == StepKind::kSkip) ++skipped;
    if (entry.result != StepResult::kDone) continue;
    switch (step.kind) {
      case StepKind::kCopyFile:
      case StepKind::kCopyLink: ++copied; break;
      case StepKind::kReplaceFile: ++replaced; break;
      case StepKind::kDeleteFile: ++deletedFiles; break;
      case StepKind::kRemoveDirectory: ++removed; break;
      case StepKind::kMakeDirectory:
        // A directory that was already there is not reported as made, even though its step is
        // done.
        if (!step.targetFound.exists) ++made;
        break;
      default: break;
    }
  }
  const char* name = plan.sync == SyncMode::kBoth     ? "both ways"
                     : plan.sync == SyncMode::kUpdate ? "update"
                                                      : "mirror";
  // Only what happened, so that the line fits the detail row.
  std::string text = std::string(name) + ": copied " + Counted(copied, "file", "files");
  if (replaced > 0) text += ", replaced " + std::to_string(replaced);
  // A mirror that deleted nothing still says "deleted 0 files". With 4 files and 1 directory it
  // says "deleted 4 files and 1 directory"; with directories alone the files are not mentioned.
  if (deletedFiles > 0 || (removed == 0 && plan.sync == SyncMode::kMirror)) {
    text += ", deleted " + Counted(deletedFiles, "file", "files");
    if (removed > 0) text += " and " + Counted(removed, "directory", "directories");
  } else if (removed > 0) {
    text += ", deleted " + Counted(removed, "directory", "directories");
  }
  if (made > 0) text += ", made " + Counted(made, "directory", "directories");
  if (skipped > 0) text += ", skipped " + std::to_string(skipped);
  if (plan.leftOut > 0) text += ", " + std::to_string(plan.leftOut) + " excluded";
  text += ", failed " + std::to_string(failed);
  if (journal.stopped) text += ", stopped";
  if (firstFault != code::kOk) {
    std::string message(TextOfCode(firstFault));
    // A code without a text of its own is shown by its number.
    if (message.empty()) message = "ERROR " + std::to_string(firstFault);
    text += ": " + message + " (" + firstName + ")";
  }
  return text;
}

std::string SyncCommand(ProgramState& state, Platform& platform, SyncMode mode, Side from) {
  SyncRequest request;
  request.from = from;
  request.mode = mode;
  request.leftDirectory = DirectoryPart(state.left.path);
  request.rightDirectory = DirectoryPart(state.right.path);
  request.directoriesWhole = !state.comparison.TreeView();
  request.tolerance = state.comparison.Dates();
  // The request only points to the comparison's patterns, so they must stay in place as long as
  // the loop uses it.
  request.leaveOut = &state.comparison.Excludes();
  std::string compared;
  Choices choices;
  for (;;) {
    // Declared outside the inner block so that the plan outlives the progress row, which is gone
    // before a message or the preview is drawn.
    Plan plan;
    {
      // A long plan says how far it got; Esc stops it before anything is written.
      ProgressRow line(state, platform);
      plan = PlanSync(platform.files, request, SyncRowsOf(state), [&line](std::size_t entries) {
        return line.Step([entries](int, std::int64_t) {
          return "LOOKING AT " + std::to_string(entries) + " ENTRIES  (Esc stops)";
        });
      });
    }
    if (plan.refused != code::kOk) {
      ShowError(CanvasOf(state, platform), platform.events, platform.clock, plan.refused);
      return {};
    }
    // On the first pass there are no choices yet, and the plan stays as made.
    KeepChoices(plan, choices);
    // Without steps but with pairs not yet compared, the preview still opens, since comparing them
    // may bring up differences.
    if (plan.steps.empty() && plan.notCompared == 0) {
      return compared.empty() ? "nothing to do: the sides are alike"
                              : compared + "; nothing to do: the sides are alike";
    }
    const PreviewAnswer answer = PreviewSyncPlan(CanvasOf(state, platform), platform.events, plan);
    // Empty unless a comparison ran in an earlier pass; then its result is still worth showing.
    if (answer == PreviewAnswer::kCancel) return compared;
    if (answer == PreviewAnswer::kCompareFirst) {
      // The mirror or update chosen stays; the plan is made anew from what the comparison found.
      if (plan.sync != SyncMode::kBoth) request.mode = plan.sync;
      // Taken before the next pass, because this plan ends with the current one.
      choices = ChoicesOf(plan);
      compared = CompareEveryPair(state, platform);
      continue;
    }
    const std::optional<Journal> ran = RunPlanShowing(state, platform, plan, "BRINGING IN STEP");
    if (!ran) return {};
    const std::string summary = SyncSummaryText(plan, *ran);
    // The lists follow what the run did, read again only where they cannot tell.
    const std::string read = ShowJournalApplied(state, platform, *ran);
    return summary + (read.empty() ? "" : "; " + read);
  }
}

}  // namespace sidewise
