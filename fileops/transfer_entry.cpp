#include "fileops/transfer_entry.h"

#include <string>

#include "dirmodel/paths.h"
#include "dirmodel/read_directory.h"
#include "fileops/plan_transfer.h"
#include "fileops/entry_on_disk.h"

namespace sidewise {

namespace {

// Brings the source entry's size, stamp and attributes up to the file at the
// path, which may have changed since the side was read; true when they changed.
bool RefreshFromDisk(Files& files, DirList& list, Slot slot, const std::string& path) {
  FoundEntry found;
  if (files.Lookup(path, found) != code::kOk) return false;
  DirEntry& entry = list[slot];
  if (SameAsListed(entry, found) && found.attr == entry.attr) return false;
  RefreshListed(list, slot, found);
  return true;
}

// The target entry names the file that arrived, not the source: its own
// inode and device, or none known.
void TakeIdentity(Files& files, DirList& list, Slot slot, const std::string& path) {
  FoundEntry arrived;
  const bool known = files.Lookup(path, arrived) == code::kOk;
  list[slot].inode = known ? arrived.inode : 0;
  list[slot].device = known ? arrived.device : 0;
}

// Brings the target list up to date after the file arrived there.
void UpdateTarget(Files& files, const DirList& from, DirList& to, const TransferRequest& request,
                  const std::string& targetPath, Outcome& outcome) {
  const Side target = OtherSide(request.side);
  const Slot slot = request.slot;
  if (request.shownTarget != 0) {
    const Slot existing = request.shownTarget;
    to.bytesUsed += from[slot].size - to[existing].size;
    CopyEntryInto(to, from, existing, slot);
    TakeIdentity(files, to, existing, targetPath);
    outcome.replaced = EntryRef{target, existing};
  } else {
    const Slot added = NewSlot(to);
    to[added].deleted = false;
    CopyEntryInto(to, from, added, slot);
    TakeIdentity(files, to, added, targetPath);
    InsertAfter(to, added, request.linkAfter);
    to.count += 1;
    to.bytesUsed += from[slot].size;
    outcome.added = EntryRef{target, added};
  }
}

// The step of the entry itself: after the directories made on its way.
std::size_t MainStep(const Plan& plan) {
  std::size_t at = 0;
  while (at + 1 < plan.steps.size() && plan.steps[at].onTheWay) ++at;
  return at;
}

}  // namespace

TransferOutcome TransferEntry(Files& files, DirList& from, DirList& to,
                              const TransferRequest& request, bool move) {
  TransferOutcome transfer;
  Outcome& outcome = transfer.outcome;
  if (request.slot == 0) {
    outcome.message = code::kNothingToCopy;
    return transfer;
  }
  const DirEntry& entry = from[request.slot];
  if (attr::IsDirectory(entry.attr) && !entry.link) {
    outcome.message = code::kCannotCopyDirectory;
    transfer.result = kCopyDirectory;
    return transfer;
  }

  const std::string name(entry.name);
  const TransferEnds ends{request.side, DirectoryPart(from.path), DirectoryPart(to.path), move};
  Plan plan = PlanTransfer(files, ends, {name}, request.dates);
  // One entry leaves the directory it went into dated today.
  plan.datesAsSources = false;
  if (plan.refused != code::kOk || plan.steps.empty()) {
    outcome.message = plan.refused;
    return transfer;
  }
  const std::size_t main = MainStep(plan);
  const Step& step = plan.steps[main];
  if (step.fault == code::kFileNotFound) {
    // A name that has gone leaves the list.
    RemoveListed(from, request.slot);
    outcome.removed = EntryRef{request.side, request.slot};
    outcome.message = code::kFileNotFound;
    return transfer;
  }
  // Nothing is asked about a target that cannot take the copy: the same file,
  // a link to it, a directory.
  if (step.fault != code::kOk) {
    outcome.message = step.fault;
    return transfer;
  }
  // A name taken on disk counts as shown, whether the list knows it or not,
  // and a target the row shows is asked about even when its file has gone.
  const bool special = step.kind == StepKind::kSkip;
  FileIdentity target = step.targetFound;
  if (special) (void)files.IdentifyName(step.target, target);
  const bool taken = target.exists || target.symbolicLink;
  if (request.shownTarget != 0 || taken) {
    if (request.policy == ExistingTarget::kSkip) return transfer;
    if (request.policy == ExistingTarget::kAsk && request.askReplace &&
        !request.askReplace(step.sourceFound, target)) {
      return transfer;
    }
  }
  // A FIFO, a device or a socket is never read as a file.
  if (special) {
    outcome.message = code::kAccessDenied;
    return transfer;
  }

  // Only the copy's own steps of a few MiB are told, not the start of each step.
  const TransferWatch watch = [&request](const TransferProgress& progress) {
    return !request.progress || progress.bytesDone == 0 ||
           request.progress(progress.bytesDone, progress.bytesTotal);
  };
  const Journal journal = RunThrough(request.run, files, plan, watch);
  // A target side without its directory: made on the way.
  FileIdentity side;
  if (to.noDirectory && files.Identify(ends.toDirectory, side) == code::kOk && side.exists) {
    to.noDirectory = false;
  }
  const JournalEntry& done = journal.entries[main];
  outcome.message = done.result == StepResult::kNotReached && done.fault == code::kOk
                        ? code::kCopyStopped
                        : done.fault;
  outcome.nextMessage = done.nextFault;
  const bool arrived = done.left.exists || done.left.symbolicLink;
  if (!arrived || (done.result != StepResult::kDone && !move)) return transfer;
  // The file may have changed since the side was read: both halves of the
  // row show what was copied (for a move, what now stands at the target).
  const std::string& readFrom = move && done.result == StepResult::kDone ? step.target : step.source;
  if (RefreshFromDisk(files, from, request.slot, readFrom)) {
    outcome.refreshed = EntryRef{request.side, request.slot};
  }
  UpdateTarget(files, from, to, request, step.target, outcome);
  transfer.result = kCopyDone;
  outcome.done = true;
  transfer.renamed = move && done.result == StepResult::kDone;
  return transfer;
}

}  // namespace sidewise
