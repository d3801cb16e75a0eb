/*
 * Takes back one earlier command by planning the reverse of its journal, asking a question built
 * from the counts, running the plan and wording the result. `state.undoReach` links one undo to
 * the next: it holds how many of the oldest journals are still in reach, and the one just below
 * that number is taken. It moves down after a run, or past a command with nothing to take back,
 * but not when the question is declined or the run gives no journal.
 */
#include "app/undo_command.h"

#include <vector>

#include "app/apply_journal.h"
#include "app/run_plan.h"
#include "ui/message_texts.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

// "12 COPIES", "1 COPY": a count and its noun in the question's words.
std::string CountOf(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string UndoQuestion(const UndoCounts& counts, bool redo) {
  std::vector<std::string> parts;
  if (counts.copiesRemoved > 0) {
    parts.push_back("REMOVE " + CountOf(counts.copiesRemoved, "COPY", "COPIES"));
  }
  if (counts.putBack > 0) parts.push_back("PUT BACK " + CountOf(counts.putBack, "FILE", "FILES"));
  if (counts.movedBack > 0) {
    parts.push_back("MOVE " + CountOf(counts.movedBack, "FILE", "FILES") + " BACK");
  }
  if (counts.renamedBack > 0) {
    parts.push_back("RENAME " + CountOf(counts.renamedBack, "ENTRY", "ENTRIES") + " BACK");
  }
  if (counts.directoriesMade > 0) {
    parts.push_back("MAKE " + CountOf(counts.directoriesMade, "DIRECTORY", "DIRECTORIES"));
  }
  // Removed directories are named only when there is nothing else to say: 12 copies and 1
  // directory give "UNDO: REMOVE 12 COPIES?", while 2 directories alone give "UNDO: REMOVE 2
  // DIRECTORIES?".
  if (counts.directoriesRemoved > 0 && parts.empty()) {
    parts.push_back("REMOVE " +
                    CountOf(counts.directoriesRemoved, "DIRECTORY", "DIRECTORIES"));
  }
  std::string text = redo ? "REDO: " : "UNDO: ";
  for (std::size_t k = 0; k < parts.size(); ++k) text += (k > 0 ? ", " : "") + parts[k];
  return text + "?";
}

std::string UndoSummaryText(const Journal& journal) {
  std::size_t undone = 0;
  std::size_t changed = 0;
  std::size_t failed = 0;
  std::string firstChanged;
  std::string firstFailed;
  MessageCode firstFault = code::kOk;
  for (const JournalEntry& entry : journal.entries) {
    // Directories are made and removed on the way; the files tell.
    const bool directory = entry.step.kind == StepKind::kMakeDirectory ||
                           entry.step.kind == StepKind::kRemoveDirectory;
    if (entry.result == StepResult::kDone) {
      // Two copies and one directory taken back give "undone 2". A directory that failed is still
      // counted below.
      if (!directory) ++undone;
    } else if (entry.fault == code::kChangedSinceListed) {
      // Tested before the failures, so an entry with this fault counts as left alone even if its
      // result is kFailed. Only the first name is kept.
      if (changed++ == 0) firstChanged = entry.step.name;
    } else if (entry.result == StepResult::kFailed) {
      if (failed++ == 0) {
        firstFailed = entry.step.name;
        firstFault = entry.fault;
      }
    }
  }
  std::string text = (journal.redoes ? "redone " : "undone ") + std::to_string(undone);
  if (changed > 0) text += ", left " + std::to_string(changed) + " changed since: " + firstChanged;
  if (failed > 0) {
    std::string why(TextOfCode(firstFault));
    if (why.empty()) why = "ERROR " + std::to_string(firstFault);
    text += ", failed " + std::to_string(failed) + ": " + why + " (" + firstFailed + ")";
  }
  if (journal.stopped) text += ", stopped";
  return text;
}

std::string UndoCommand(ProgramState& state, Platform& platform) {
  // Right after "U" the reach goes on back; else it starts at the newest.
  const std::size_t reach = state.undoReach.value_or(state.journals.size());
  // Zero means either that no command has run yet or that earlier undos went back as far as the
  // first.
  if (reach == 0) {
    return state.journals.empty() ? "nothing to undo yet" : "nothing older to undo in this session";
  }
  // With 3 journals and no reach set, journal 2 is taken; the reach then becomes 2, and the next
  // undo in a row takes journal 1, even if the list has grown at its end meanwhile.
  const std::size_t taken = reach - 1;
  // A copy, so that it stays valid whatever the run does to the list of journals.
  const Journal last = state.journals[taken];
  const Plan plan = PlanUndo(last);
  const UndoCounts counts = CountUndo(plan, last);
  if (plan.steps.empty()) {
    // Nothing to take back there: the next "U" looks at the command before.
    state.undoReach = taken;
    return counts.lostForGood > 0 ? "nothing to undo: the files went for good"
                                  : "nothing to undo: that command changed nothing";
  }
  if (!AskWarning(CanvasOf(state, platform), platform.events, platform.clock, WarningKind::kUndo,
                  WarningExtras{"", "", true, UndoQuestion(counts, plan.redoes)})) {
    return {};
  }
  const std::optional<Journal> ran =
      RunPlanShowing(state, platform, plan, plan.redoes ? "REDOING" : "UNDOING");
  if (!ran) return {};
  // Set only once the run has given a journal; until then the same command stays next in line.
  state.undoReach = taken;
  const std::string read = ShowJournalApplied(state, platform, *ran);
  std::string text = UndoSummaryText(*ran);
  // Above 0 there is still an older journal to go back to.
  if (taken > 0) text += " (U again: one further back)";
  return text + (read.empty() ? "" : "; " + read);
}

}  // namespace sidewise
