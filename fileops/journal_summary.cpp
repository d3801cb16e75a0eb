/*
 * Walks a finished journal once, entry by entry in journal order, and turns step results into
 * totals, the first fault and, for a transfer, one result for each source. A transfer's later
 * entries correct what earlier ones counted: removing a source directory changes a directory from
 * made to moved, and a failed removal takes back its arrival. Entries must therefore stay in the
 * order their steps ran. Covered sources take their result only after the walk. A delete needs no
 * such corrections.
 */
#include "fileops/journal_summary.h"

#include <unordered_map>

namespace sidewise {

namespace {

// Keeps the earliest fault: once `first` is set, later faults leave both it and its name alone, so
// the two always belong together.
void NoteFault(MessageCode fault, const std::string& name, MessageCode& first,
               std::string& firstName) {
  if (fault == code::kOk || first != code::kOk) return;
  first = fault;
  firstName = name;
}

bool IsTransfer(StepKind kind) {
  return kind == StepKind::kCopyFile || kind == StepKind::kCopyLink ||
         kind == StepKind::kReplaceFile || kind == StepKind::kMove;
}

}  // namespace

TransferSummary SummaryOfTransfer(const Plan& plan, const Journal& journal) {
  TransferSummary summary;
  summary.stopped = journal.stopped;
  summary.sources.assign(plan.origins, SourceResult::kNotReached);
  std::unordered_map<std::string, bool> madeNew;  // a directory's name: made, not merged into
  bool stopSeen = false;
  for (std::size_t at = 0; at < journal.entries.size(); ++at) {
    const JournalEntry& entry = journal.entries[at];
    const Step& step = entry.step;
    // An origin outside the plan's range gives no source; its entry still counts in the totals but
    // marks nothing.
    SourceResult* source = step.origin < summary.sources.size() ? &summary.sources[step.origin]
                                                                : nullptr;
    if (entry.result == StepResult::kNotReached) {
      // A source left half done is not done.
      if (journal.stopped && !stopSeen && source && *source == SourceResult::kDone) {
        *source = SourceResult::kNotReached;
      }
      // Only the first entry not reached can turn a done source back. With two files from source
      // 0, the first copied and the second not reached, the source goes from done to not reached.
      stopSeen = true;
      continue;
    }
    const bool counts = !step.onTheWay;
    if (entry.result == StepResult::kFailed) {
      NoteFault(entry.fault, step.name, summary.firstFault, summary.firstFaultName);
      if (step.kind == StepKind::kRemoveDirectory) {
        // The directory gives up its arrival and counts as failed instead; the test keeps the
        // unsigned count from wrapping below zero.
        if (summary.done > 0) --summary.done;  // counted when it arrived; it stays
      }
      if (counts) ++summary.failed;
      if (source) *source = SourceResult::kFailed;
      // A moved file whose source stayed arrived all the same.
      if (IsTransfer(step.kind) && (entry.left.exists || entry.left.symbolicLink)) {
        summary.written.push_back(at);
      }
    } else if (entry.result == StepResult::kSkipped) {
      if (step.kind == StepKind::kRemoveDirectory) {
        // Counted as kept only when entries remain inside. Either way the `continue` leaves the
        // skipped count and the source's mark as they were.
        if (entry.fault == code::kDirectoryNotEmpty) ++summary.directoriesKept;
        continue;
      }
      ++summary.skipped;
      if (step.kind == StepKind::kSkip) ++summary.specials;
      if (step.targetNewer) ++summary.skippedNewer;
      if (source && *source == SourceResult::kNotReached) *source = SourceResult::kDone;
    } else {
      if (step.kind == StepKind::kRemoveDirectory) {
        ++summary.directoriesMoved;
        // A directory made new and then removed at the source goes from made 1, moved 0 to made 0,
        // moved 1. One merged into has false here, as has a name not in the map, so the made count
        // stays.
        if (madeNew[step.name] && summary.directoriesMade > 0) --summary.directoriesMade;
        continue;
      }
      if (counts) ++summary.done;
      if (step.kind == StepKind::kMakeDirectory) {
        const bool made = !step.targetFound.exists;
        if (!step.onTheWay) madeNew[step.name] = made;
        if (made && counts) ++summary.directoriesMade;
      } else {
        if (counts) ++summary.files;
        summary.written.push_back(at);
      }
      // Only a source not reached so far becomes done, so a success after a failure does not hide
      // the failure.
      if (source && *source == SourceResult::kNotReached) *source = SourceResult::kDone;
    }
    NoteFault(entry.nextFault, step.name, summary.firstFault, summary.firstFaultName);
  }
  for (std::size_t s = 0; s < plan.coveredBy.size() && s < summary.sources.size(); ++s) {
    // A source that covers itself keeps its result. The values of `coveredBy` index `sources`
    // unchecked, so each must be below `plan.origins`.
    summary.sources[s] = summary.sources[plan.coveredBy[s]];
  }
  return summary;
}

DeleteSummary SummaryOfDelete(const Journal& journal) {
  DeleteSummary summary;
  summary.stopped = journal.stopped;
  for (const JournalEntry& entry : journal.entries) {
    const Step& step = entry.step;
    if (entry.result == StepResult::kDone) {
      ++summary.deleted;
      ++(step.kind == StepKind::kRemoveDirectory ? summary.directories : summary.files);
      summary.done.push_back(step.origin);
    } else if (entry.fault == code::kDirectoryNotEmpty) {
      // Tested before the failures, so a directory that is not empty counts as kept and sets no
      // first fault. Steps skipped for another reason or not reached are counted nowhere.
      ++summary.kept;
    } else if (entry.result == StepResult::kFailed) {
      ++summary.failed;
      NoteFault(entry.fault, step.name, summary.firstFault, summary.firstFaultName);
    }
  }
  return summary;
}

}  // namespace sidewise
