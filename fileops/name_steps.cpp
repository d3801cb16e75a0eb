/*
 * Carries out single steps on a name and records each result in the step's journal entry, which is
 * how callers learn of a failure. A step first compares the disk with what the plan found, where
 * the plan recorded it, and then acts through the host's files or the keeper. Keeping and putting
 * back work as a pair through the entry's `keptAt`.
 */
#include "fileops/name_steps.h"

namespace sidewise {

namespace {

void Done(JournalEntry& entry) { entry.result = StepResult::kDone; }
void Fail(JournalEntry& entry, MessageCode fault) {
  entry.result = StepResult::kFailed;
  entry.fault = fault;
}

}  // namespace

MessageCode NameSteps::CheckFound(const Step& step, const std::string& path) {
  FileIdentity now;
  const MessageCode result = files_.IdentifyName(path, now);
  if (result != code::kOk) return result;
  // A symbolic link counts as present even when `exists` is false, as it is for links in a listed
  // identity.
  if (!now.exists && !now.symbolicLink) return code::kFileNotFound;
  if (!StillAsFound(step.sourceFound, now)) return code::kChangedSinceListed;
  return code::kOk;
}

void NameSteps::DeleteFile(const Step& step, JournalEntry& entry) {
  MessageCode result = CheckFound(step, step.source);
  bool movedAway = false;
  // Each stage runs only if the one before succeeded, so a keeper that fails leaves the file
  // undeleted. When the keeper moved it away, the name is already free and there is nothing to
  // delete.
  if (result == code::kOk) result = Keep(entry, step.source, movedAway);
  if (result == code::kOk && !movedAway) result = files_.DeleteFile(step.source);
  if (result == code::kOk) {
    entry.bytes = step.sourceFound.size;
    Done(entry);
  } else {
    Fail(entry, result);
  }
}

void NameSteps::RemoveDirectory(const Step& step, JournalEntry& entry) {
  // A move's source directory goes only once it arrived: one whose target
  // failed stays with what it holds.
  if (plan_.operation == "move" && !arrived_.contains(step.name)) {
    entry.result = StepResult::kSkipped;
    return;
  }
  MessageCode result = step.sourceFound.exists ? CheckFound(step, step.source) : code::kOk;
  if (result == code::kOk) result = files_.RemoveDirectory(step.source);
  // For a move, a source directory that is already gone is the result wanted, whether the check or
  // the removal found it missing; for a delete it is a failure.
  if (result == code::kOk || (result == code::kFileNotFound && plan_.operation == "move")) {
    Done(entry);
  } else if (result == code::kDirectoryNotEmpty) {
    entry.result = StepResult::kSkipped;
    // The fault stays on the skipped entry because the summaries use it to count the directory as
    // kept.
    entry.fault = result;
  } else {
    Fail(entry, result);
  }
}

void NameSteps::Rename(const Step& step, JournalEntry& entry) {
  MessageCode result = step.sourceFound.exists || step.sourceFound.symbolicLink
                           ? CheckFound(step, step.source)
                           : code::kOk;
  // Without a recorded identity the check is passed over, and a missing source shows only as this
  // call's failure.
  if (result == code::kOk) result = files_.RenameNoReplace(step.source, step.target);
  if (result != code::kOk) {
    Fail(entry, result);
    return;
  }
  (void)files_.IdentifyName(step.target, entry.left);
  // The rename has already happened, so a failed look at the target does not turn the step into a
  // failure.
  Done(entry);
}

void NameSteps::Restore(const Step& step, JournalEntry& entry) {
  // The trash may have been emptied and the name taken by another file.
  MessageCode result = step.sourceFound.inode != 0 ? CheckFound(step, step.source) : code::kOk;
  if (result == code::kOk) {
    // A keeper without `restore` has nothing to put back from, which is reported as a file not
    // found.
    result = keeper_.restore ? keeper_.restore(step.source, step.target) : code::kFileNotFound;
  }
  if (result != code::kOk) {
    Fail(entry, result);
    return;
  }
  (void)files_.IdentifyName(step.target, entry.left);
  entry.bytes = entry.left.size;
  Done(entry);
}

MessageCode NameSteps::Keep(JournalEntry& entry, const std::string& path, bool& movedAway) {
  movedAway = false;
  if (!keeper_.keep) return code::kOk;
  const MessageCode kept = keeper_.keep(path, entry.keptAt, entry.keptInfo);
  // Success with an empty `keptAt` means the keeper did not take the file, so the caller still has
  // to remove it; the same holds when there is no keeper.
  movedAway = kept == code::kOk && !entry.keptAt.empty();
  return kept;
}

void NameSteps::PutBack(JournalEntry& entry, const std::string& path) {
  if (entry.keptAt.empty() || !keeper_.restore) return;
  if (keeper_.restore(entry.keptAt, path) == code::kOk) {
    // Cleared only after a successful restore; otherwise the entry still tells where the kept file
    // lies.
    entry.keptAt.clear();
    entry.keptInfo.clear();
  }
}

}  // namespace sidewise
