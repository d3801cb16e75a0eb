#include "fileops/transfer_entry.h"

#include <string>

#include "dirmodel/paths.h"
#include "dirmodel/read_directory.h"
#include "fileops/copy_through_temporary.h"
#include "fileops/entry_on_disk.h"
#include "fileops/way_to_target.h"

namespace sidewise {

namespace {

// The two ends of a transfer.
using Ends = CopyEnds;

// A symbolic link goes as a link (its text and date), a file as its contents.
bool BlockCopy(Files& files, const Ends& ends, bool link, const CopyProgress& progress,
               FileIdentity& copied, Outcome& outcome) {
  const CopyStep step = link ? CopyLinkThroughTemporary(files, ends)
                             : CopyFileThroughTemporary(files, ends, progress, copied);
  outcome.message = step.fault;
  outcome.nextMessage = step.discardFault;
  return step.fault == code::kOk;
}

// A move within one file system renames what delete would remove: a link, or
// a regular file whose owner may write it. kNotSameDevice when the two
// directories lie on different file systems.
MessageCode RenameInto(Files& files, const Ends& ends) {
  if (ends.targetOnDisk) return files.RenameReplacing(ends.sourcePath, ends.targetPath);
  return files.RenameNoReplace(ends.sourcePath, ends.targetPath);
}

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

  Ends ends;
  ends.sourcePath = DirectoryPart(from.path) + std::string(entry.name);
  // A tree row's name is a path below the side: the temporary file goes
  // beside its target.
  ends.targetPath = DirectoryPart(to.path) + std::string(entry.name);
  ends.targetDirectory = DirectoryPart(ends.targetPath);

  // Compared as files before anything is asked: a copy onto itself would
  // destroy the very file it reads. A symbolic link is copied as a link, a
  // dangling one too: the names themselves are compared.
  FileIdentity source;
  FileIdentity target;
  outcome.message = files.IdentifyName(ends.sourcePath, source);
  const bool link = source.symbolicLink;
  if (outcome.message == code::kOk && !link) outcome.message = files.Identify(ends.sourcePath, source);
  if (outcome.message == code::kOk) {
    outcome.message = link ? files.IdentifyName(ends.targetPath, target)
                           : files.Identify(ends.targetPath, target);
  }
  if (outcome.message != code::kOk) return transfer;
  if (!source.exists) {
    // A dangling link is still there; a name that has gone leaves the list.
    if (!source.symbolicLink) {
      RemoveListed(from, request.slot);
      outcome.removed = EntryRef{request.side, request.slot};
    }
    outcome.message = code::kFileNotFound;
    return transfer;
  }
  if (SameFile(source, target)) {
    outcome.message = code::kSameFile;
    return transfer;
  }
  // A link put in place of the very file it leads to would leave a link to
  // itself, and the file's contents lost.
  if (link) {
    FileIdentity leadsTo;
    if (files.Identify(ends.sourcePath, leadsTo) == code::kOk && SameFile(leadsTo, target)) {
      outcome.message = code::kSameFile;
      return transfer;
    }
  }
  // Nothing is asked about a name that cannot take the copy.
  if (target.directory) {
    outcome.message = code::kTargetIsDirectory;
    return transfer;
  }

  // A name taken on disk counts as shown, whether the list knows it or not,
  // and a target the row shows is asked about even when its file has gone.
  ends.targetOnDisk = target.exists || target.symbolicLink;
  if (request.shownTarget != 0 || ends.targetOnDisk) {
    if (request.policy == ExistingTarget::kSkip) return transfer;
    if (request.policy == ExistingTarget::kAsk && request.askReplace &&
        !request.askReplace(source, target)) {
      return transfer;
    }
  }
  // A link in the target's place is replaced whatever it points to.
  if (target.exists && !target.symbolicLink) {
    outcome.message = files.CheckWritable(ends.targetPath);
    if (outcome.message != code::kOk) return transfer;
  }

  // A target side without its directory, or a tree row's parents missing
  // there: made first, as their sources.
  WayToTarget way;
  outcome.message = way.Make(files, DirectoryPart(from.path), DirectoryPart(to.path),
                             std::string(entry.name));
  if (outcome.message != code::kOk) return transfer;
  if (way.MadeSide()) to.noDirectory = false;

  bool arrived = false;
  if (move && (link || (source.regular && source.ownerCanWrite))) {
    const MessageCode renamed = RenameInto(files, ends);
    if (renamed == code::kOk) {
      transfer.renamed = true;
      transfer.copied = source;
      arrived = true;
      // The file may have changed since the side was read: both lists get
      // what the disk holds now.
      RefreshFromDisk(files, from, request.slot, ends.targetPath);
    } else if (renamed != code::kNotSameDevice) {
      way.Finish(files);
      outcome.message = renamed;
      return transfer;
    }
  }
  if (!arrived) {
    if (link) transfer.copied = source;
    if (!BlockCopy(files, ends, link, request.progress, transfer.copied, outcome)) {
      way.Finish(files);
      return transfer;
    }
    if (RefreshFromDisk(files, from, request.slot, ends.sourcePath)) {
      // Both halves of the row show what was copied.
      outcome.refreshed = EntryRef{request.side, request.slot};
    }
  }
  way.Finish(files);
  UpdateTarget(files, from, to, request, ends.targetPath, outcome);
  transfer.result = kCopyDone;
  outcome.done = true;
  return transfer;
}

}  // namespace sidewise
