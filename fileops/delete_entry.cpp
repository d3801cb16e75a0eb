#include <string>

#include "fileops/plan_delete.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"

namespace sidewise {

Outcome DeleteEntry(Files& files, DirList& list, Side side, Slot slot, const PlanRunner& run) {
  Outcome outcome;
  if (slot == 0) {
    outcome.message = code::kNothingToDelete;
    return outcome;
  }
  const Journal journal = RunThrough(run, files, PlanDelete(list, side, {slot}), {});
  const JournalEntry& entry = journal.entries.front();
  outcome.message = entry.fault;
  outcome.done = entry.result == StepResult::kDone;
  // Only the file that the row shows is deleted: one put in its place since
  // the side was read is shown instead, and one that has gone leaves the list.
  if (entry.fault == code::kChangedSinceListed) {
    FoundEntry onDisk;
    if (files.Lookup(entry.step.source, onDisk) == code::kOk) {
      RefreshListed(list, slot, onDisk);
      outcome.refreshed = EntryRef{side, slot};
    }
  } else if (outcome.done || entry.fault == code::kFileNotFound) {
    RemoveListed(list, slot);
    outcome.removed = EntryRef{side, slot};
  }
  return outcome;
}

}  // namespace sidewise
