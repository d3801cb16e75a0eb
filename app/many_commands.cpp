/*
 * Carries out copy, move and delete for the marked entries, and copy and move for the bar's entry
 * too. Each command gathers slots, turns them into a plan, lets the user confirm or trim it, runs
 * it and gets a journal back. From the journal come the summary, the marks to clear, the update of
 * the screen's lists and the undo hint. The slots index the lists as they stood at the start, so
 * marks are cleared before the journal is applied. An empty string means that the command ended
 * early and has nothing to report.
 */
#include "app/many_commands.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/detail_line.h"
#include "app/apply_journal.h"
#include "app/progress_row.h"
#include "app/run_plan.h"
#include "dirmodel/marks.h"
#include "dirmodel/paths.h"
#include "fileops/plan_delete.h"
#include "fileops/plan_transfer.h"
#include "fileops/plan_undo.h"
#include "screen/view.h"
#include "ui/copy_over_box.h"
#include "ui/existing_targets_box.h"
#include "ui/plan_preview.h"
#include "ui/message_texts.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

// The box's question row holds 48 cells.
constexpr std::size_t kQuestionCells = 48;

// Zero takes the plural, as in "0 DIRECTORIES".
std::string DirectoryCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " DIRECTORY" : " DIRECTORIES");
}

std::string FileCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " FILE" : " FILES");
}

// "4 files", "1 directory": the words of the summary line, as the warning box has them.
std::string FilesInWords(std::size_t count) { return Counted(count, "file"); }

std::string DirectoriesInWords(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " directory" : " directories");
}

// The first fault's message and name, after the counts.
std::string FaultText(MessageCode fault, const std::string& name) {
  // No fault adds nothing to the summary. A code without a text shows its number, so code 5 on
  // a.txt would end the line with ": ERROR 5 (a.txt)".
  if (fault == code::kOk) return {};
  std::string text(TextOfCode(fault));
  if (text.empty()) text = "ERROR " + std::to_string(fault);
  return ": " + text + " (" + name + ")";
}

// With Safety on, the warning box says what will happen and asks.
bool ConfirmedTransfer(ProgramState& state, Platform& platform, const PlanTotals& plan,
                       Side side, bool move) {
  if (!state.safety) return true;
  const std::string where = side == Side::kLeft ? "RIGHT" : "LEFT";
  const std::string verb = move ? "MOVE " : "COPY ";
  // Files and their bytes; directories alone when no file goes.
  const bool filesGo = plan.files > 0 || plan.directories == 0;
  // Three directories and no files ask "COPY 3 DIRECTORIES ..."; a plan with neither still asks
  // about "0 FILES".
  const std::string what = filesGo ? FileCount(plan.files) : DirectoryCount(plan.directories);
  std::string question = verb + what + (filesGo ? ", " + SizeText(plan.bytes) + "," : "") +
                         " TO THE " + where + "?";
  // The size is the part that can be spared. "MOVE 12345 FILES TO THE RIGHT?" takes 30 cells and
  // the commas and blank around the size 3 more, so a size text of up to 15 characters still fits.
  if (question.size() > kQuestionCells) question = verb + what + " TO THE " + where + "?";
  std::string detail;
  if (filesGo && plan.directories > 0) detail = "WITH " + DirectoryCount(plan.directories);
  if (plan.specials > 0) {
    // Joined to the directories when both are there: "WITH 2 DIRECTORIES, 1 SPECIAL SKIPPED".
    detail += (detail.empty() ? "" : ", ") + std::to_string(plan.specials) + " SPECIAL SKIPPED";
  }
  return AskWarning(CanvasOf(state, platform), platform.events, platform.clock,
                    move ? WarningKind::kMove : WarningKind::kCopy,
                    WarningExtras{"", detail, true, question});
}

// The one question for the taken targets; none with Safety off, where every
// target is replaced as a single copy replaces it.
std::optional<ReplaceChoice> ChoiceFor(ProgramState& state, Platform& platform,
                                       const PlanTotals& plan) {
  // With no taken target the answer makes no difference, so no box opens.
  if (plan.existing == 0 || !state.safety) return ReplaceChoice::kAll;
  switch (AskAboutTargets(CanvasOf(state, platform), platform.events, plan.existing, plan.newer)) {
    case TargetsAnswer::kReplaceAll: return ReplaceChoice::kAll;
    case TargetsAnswer::kReplaceOlder: return ReplaceChoice::kOlder;
    case TargetsAnswer::kSkipAll: return ReplaceChoice::kNone;
    case TargetsAnswer::kCancel: break;
  }
  // Reached on Cancel; the caller must take the empty value as an order to stop, not as "replace
  // none", which is kNone.
  return std::nullopt;
}

// The sources: the marked slots of the side in name order, or the bar's.
std::vector<Slot> SourcesOf(const ProgramState& state, Side side, bool marked) {
  // The marked slots come through the filter, so hidden marks are not acted on. Without marked,
  // the caller must have made sure that the bar is on an entry, since BarSlot is read here
  // untested.
  if (marked) return ShownMarkedSlots(state, side);
  return {BarSlot(state)};
}

// A target written is the copy, not the entry that was marked there (as a
// single copy leaves it); a target left alone keeps its mark.
void UnmarkWritten(DirList& to, const Plan& plan, const TransferSummary& summary) {
  if (to.markedCount == 0) return;
  // The set holds views of the step names, so the plan must stay unchanged while it is in use.
  std::unordered_set<std::string_view> written;
  for (const std::size_t at : summary.written) written.insert(plan.steps[at].name);
  // Goes through all marks of the target side, also those that the filter hides, since a hidden
  // entry may have been written over as well.
  for (const Slot slot : MarkedSlots(to)) {
    if (written.contains(to[slot].name)) SetMarked(to, slot, false);
  }
}

// Names the key that takes back what the run did, when there is anything to take back.
std::string UndoHint(const Journal& journal) {
  // The undo plan is built only to see whether it has steps, and is then dropped.
  return PlanUndo(journal).steps.empty() ? "" : " (U undoes)";
}

}  // namespace

std::vector<Slot> ShownMarkedSlots(const ProgramState& state, Side side) {
  std::vector<Slot> slots = MarkedSlots(state.List(side));
  if (state.comparison.Filter().empty()) return slots;
  // The filter judges rows, so each slot is put alone into an otherwise empty row. An entry is
  // thus kept or dropped by its own side, whatever is paired with it. Dropped slots keep their
  // marks in the list.
  std::erase_if(slots, [&](Slot slot) {
    PairedRow row;
    row.Of(side) = slot;
    return !state.comparison.PassesFilter(row);
  });
  return slots;
}

bool DirectoryUnderBar(const ProgramState& state) {
  // The bar is tested first because BarSlot is meaningful only when the bar shows an entry.
  if (!state.view.barOn || !BarShowsEntry(state)) return false;
  const DirEntry& entry = state.List(state.view.side)[BarSlot(state)];
  // A link to a directory is copied as a link, as one entry.
  return attr::IsDirectory(entry.attr) && !entry.link && entry.name != "." && entry.name != "..";
}

bool TargetTaken(const ProgramState& state, Platform& platform) {
  const Side side = state.view.side;
  if (!state.view.barOn || !BarShowsEntry(state)) return false;
  // A directory is never copied over anything: it asks as it always did.
  const DirEntry& entry = state.List(side)[BarSlot(state)];
  if (attr::IsDirectory(entry.attr) && !entry.link) return false;
  // The cheap answer comes first: an entry shown in the same row on the other side settles it.
  // Otherwise the disk is asked, which also finds a target that the row does not show.
  if (ShowsEntry(state, OtherSide(side), BarRow(state))) return true;
  const DirList& to = state.List(OtherSide(side));
  if (to.noDirectory) return false;
  FileIdentity target;
  const std::string path =
      DirectoryPart(to.path) + std::string(state.List(side)[BarSlot(state)].name);
  // A symbolic link takes the name even when exists is false, as the link itself is in the way. A
  // failed lookup counts as not taken.
  return platform.files.IdentifyName(path, target) == code::kOk &&
         (target.exists || target.symbolicLink);
}

bool WayMissing(const ProgramState& state, Platform& platform) {
  const Side side = state.view.side;
  if (!state.view.barOn || !BarShowsEntry(state)) return false;
  const DirList& to = state.List(OtherSide(side));
  if (to.noDirectory) return true;
  const std::string name(state.List(side)[BarSlot(state)].name);
  const std::string_view holder = ParentOf(name);  // "a/b/" of "a/b/c"
  // A name without a directory part lands directly in the other side's directory, which is known
  // to be there at this point.
  if (holder.empty()) return false;
  FileIdentity parent;
  const std::string path = DirectoryPart(to.path) + std::string(holder.substr(0, holder.size() - 1));
  // For "a/b/c" the holder "a/b/" loses its slash and "a/b" is looked up under the other side.
  // Only a lookup that succeeds and finds nothing counts as missing; a failed one answers false.
  return platform.files.Identify(path, parent) == code::kOk && !parent.exists;
}

std::string TransferSummaryText(const TransferSummary& summary, bool move) {
  // Only what happened: a directory made counts as made, not as copied or
  // moved, and one merged into counts not at all.
  std::string text = std::string(move ? "moved " : "copied ") + FilesInWords(summary.files);
  if (summary.directoriesMoved > 0) text += " and " + DirectoriesInWords(summary.directoriesMoved);
  if (summary.directoriesMade > 0) text += ", made " + DirectoriesInWords(summary.directoriesMade);
  text += ", skipped " + std::to_string(summary.skipped);
  // The newer targets and the specials are part of skipped, and the subtraction is unsigned, so
  // their sum must not exceed it. Skipped 3 with 1 newer and 1 special leaves 1 other.
  const std::size_t others = summary.skipped - summary.skippedNewer - summary.specials;
  std::vector<std::string> parts;
  if (summary.skippedNewer > 0) {
    // When every skipped entry is a newer target, the number already stands before the words:
    // "skipped 2 newer targets". Otherwise the part carries its own count.
    parts.push_back(summary.skippedNewer == summary.skipped
                        ? (summary.skippedNewer == 1 ? "newer target" : "newer targets")
                        : Counted(summary.skippedNewer, "newer target"));
  }
  if (summary.specials > 0) {
    parts.push_back(summary.specials == summary.skipped
                        ? (summary.specials == 1 ? "special file" : "special files")
                        : Counted(summary.specials, "special file"));
  }
  // One reason that covers all the skipped follows the number directly; else the reasons go in
  // brackets, as in "skipped 3 (1 newer target, 1 special file)". Skips without a named reason
  // show only in the total.
  if (parts.size() == 1 && others == 0) {
    text += " " + parts.front();
  } else if (!parts.empty()) {
    text += " (";
    for (std::size_t k = 0; k < parts.size(); ++k) text += (k > 0 ? ", " : "") + parts[k];
    text += ")";
  }
  text += ", failed " + std::to_string(summary.failed);
  if (summary.directoriesKept > 0) {
    text += ", kept " + std::to_string(summary.directoriesKept) +
            (summary.directoriesKept == 1 ? " directory" : " directories") + " not empty";
  }
  if (summary.stopped) text += ", stopped";
  return text + FaultText(summary.firstFault, summary.firstFaultName);
}

std::string DeleteSummaryText(const DeleteSummary& summary) {
  std::string text = "deleted " + FilesInWords(summary.files);
  if (summary.directories > 0) text += " and " + DirectoriesInWords(summary.directories);
  // Directories that stayed are told apart from failures: "deleted 3 files, kept 1 directory not
  // empty, failed 0".
  if (summary.kept > 0) {
    text += ", kept " + std::to_string(summary.kept) +
            (summary.kept == 1 ? " directory" : " directories") + " not empty";
  }
  text += ", failed " + std::to_string(summary.failed);
  if (summary.stopped) text += ", stopped";
  return text + FaultText(summary.firstFault, summary.firstFaultName);
}

// The plan is settled before anything runs, and each refusal or cancel up to there returns an
// empty string with the marks untouched. With ask false the preview, the copy-over box and the
// warning are left out, but ChoiceFor may still ask about taken targets while Safety is on.
std::string TransferMany(ProgramState& state, Platform& platform, bool move,
                         bool marked, bool ask) {
  const Side side = state.view.side;
  DirList& from = state.List(side);
  const std::vector<Slot> slots = SourcesOf(state, side, marked);
  std::vector<std::string> names;
  for (const Slot slot : slots) names.emplace_back(from[slot].name);
  Plan plan;
  {
    // A long survey says how far it got; Esc stops it before anything is written.
    ProgressRow line(state, platform);
    const TransferEnds ends{side, DirectoryPart(from.path),
                            DirectoryPart(state.List(OtherSide(side)).path), move,
                            &state.comparison.Excludes()};
    plan = PlanTransfer(platform.files, ends, names, state.comparison.Dates(),
                        [&line](std::size_t entries) {
                          return line.Step([entries](int, std::int64_t) {
                            return "LOOKING AT " + std::to_string(entries) +
                                   " ENTRIES  (Esc stops)";
                          });
                        });
  }
  // The box has already told the user the reason, so no text is returned for it.
  if (plan.refused != code::kOk) {
    ShowError(CanvasOf(state, platform), platform.events, platform.clock, plan.refused);
    return {};
  }
  const PlanTotals totals = TotalsOf(plan);
  if (ask && state.safety && totals.counted > 1) {
    // Every step shown before anything is written; the user leaves steps out.
    LeaveOutNewerTargets(plan);
    // The plan is passed on as the preview leaves it; ChooseReplaces is not called on this way, as
    // the choice was made step by step.
    if (!PreviewPlan(CanvasOf(state, platform), platform.events, plan)) return {};
  } else if (ask && state.safety && totals.existing == 1 && totals.counted == 1) {
    // One entry onto a taken name: the copy-over box is the one question.
    const auto step = std::find_if(plan.steps.begin(), plan.steps.end(), Replaces);
    // The step is used without a test for the end, relying on existing == 1 to mean that some step
    // satisfies Replaces.
    if (!AskCopyOver(CanvasOf(state, platform), platform.events, platform.clock,
                     step->sourceFound, step->targetFound, state.comparison.Dates())) {
      return {};
    }
  } else {
    // Comes here with ask false, with Safety off, or when a single counted entry meets no taken
    // name.
    if (ask && !ConfirmedTransfer(state, platform, totals, side, move)) return {};
    const std::optional<ReplaceChoice> choice = ChoiceFor(state, platform, totals);
    if (!choice) return {};
    ChooseReplaces(plan, *choice);
  }

  const std::optional<Journal> ran =
      RunPlanShowing(state, platform, plan, move ? "MOVING" : "COPYING");
  // Without a journal there is nothing to sum up, and the marks stay as they were.
  if (!ran) return {};
  const TransferSummary summary = SummaryOfTransfer(plan, *ran);
  // The names were taken in slot order, so sources[k] tells the fate of slots[k]. If the second of
  // three fails, it alone keeps its mark and the command can be given again for it.
  for (std::size_t k = 0; k < slots.size(); ++k) {
    if (summary.sources[k] == SourceResult::kDone) SetMarked(from, slots[k], false);
  }
  UnmarkWritten(state.List(OtherSide(side)), plan, summary);
  const std::string read = ShowJournalApplied(state, platform, *ran);
  const std::string leftOut =
      plan.leftOut > 0 ? ", left out " + std::to_string(plan.leftOut) + " excluded" : "";
  // A full line may read "copied 2 files, skipped 0, failed 0, left out 1 excluded (U undoes)",
  // followed by what applying the journal had to say.
  return TransferSummaryText(summary, move) + leftOut + UndoHint(*ran) +
         (read.empty() ? "" : "; " + read);
}

// Works on marked entries that pass the filter, never on the bar's entry. More than one step
// brings up the preview, a shorter plan the warning box, and neither appears with Safety off or
// ask false.
std::string DeleteMarked(ProgramState& state, Platform& platform, bool ask) {
  const Side side = state.view.side;
  DirList& list = state.List(side);
  const std::vector<Slot> slots = ShownMarkedSlots(state, side);
  Plan plan = PlanDelete(list, side, slots);
  if (ask && state.safety && plan.steps.size() > 1) {
    if (!PreviewPlan(CanvasOf(state, platform), platform.events, plan)) return {};
  } else if (ask && state.safety) {
    std::size_t files = 0;
    std::int64_t bytes = 0;
    for (const Slot slot : slots) {
      // Directories add neither to the file count nor to the bytes; their number is what remains
      // of the slots.
      if (attr::IsDirectory(list[slot].attr)) continue;
      ++files;
      bytes += list[slot].size;
    }
    const std::size_t directories = slots.size() - files;
    std::string question = "DELETE " + FileCount(files) + ", " + SizeText(bytes) + "?";
    std::string detail = directories > 0 ? "AND " + DirectoryCount(directories) + " IF EMPTY" : "";
    // With directories alone the question itself names them, and the detail is cleared so that
    // they are not named twice.
    if (files == 0) {
      question = "DELETE " + DirectoryCount(directories) + " IF EMPTY?";
      detail.clear();
    }
    if (!AskWarning(CanvasOf(state, platform), platform.events, platform.clock,
                    WarningKind::kDelete, WarningExtras{"", detail, true, question})) {
      return {};
    }
  }
  const std::optional<Journal> ran = RunPlanShowing(state, platform, plan, "DELETING");
  if (!ran) return {};
  const DeleteSummary summary = SummaryOfDelete(*ran);
  // The values in done are positions in slots, not slots. Whatever was not deleted stays marked.
  for (const std::size_t k : summary.done) SetMarked(list, slots[k], false);
  const std::string read = ShowJournalApplied(state, platform, *ran);
  return DeleteSummaryText(summary) + UndoHint(*ran) + (read.empty() ? "" : "; " + read);
}

}  // namespace sidewise
