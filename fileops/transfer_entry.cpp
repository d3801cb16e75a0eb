#include "fileops/transfer_entry.h"

#include <string>

#include "dirmodel/paths.h"
#include "dirmodel/read_directory.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"
#include "fileops/messages.h"
#include "screen/status_area.h"
#include "screen/view.h"

namespace sidewise {

namespace {

// The two ends of a transfer.
struct Ends {
  Side source;
  Side target;
  std::string sourcePath;
  std::string targetDirectory;
  std::string targetPath;
  bool targetShown = false;   // the target half of the row shows an entry
  bool targetOnDisk = false;  // the target name is taken on disk (a dangling link too)
};

// Shows the code, when it is not 0, and tells whether it was 0.
bool Succeeded(ProgramState& state, Platform& platform, MessageCode result) {
  if (result == code::kOk) return true;
  ShowError(state, platform, result);
  return false;
}

// Copies the source's contents to a temporary file in the target directory
// and puts it in the target's place only when every step succeeded, so that a
// failed copy leaves an old target as it was.
bool BlockCopy(ProgramState& state, Platform& platform, const Ends& ends, FileIdentity& copied) {
  Files& files = platform.files;
  std::unique_ptr<OpenFile> source;
  if (!Succeeded(state, platform, files.OpenForReading(ends.sourcePath, source))) return false;
  if (!Succeeded(state, platform, source->Identify(copied))) return false;

  std::string temporaryPath;
  std::unique_ptr<OpenFile> target;
  if (!Succeeded(state, platform,
                 files.CreateTemporary(ends.targetDirectory, temporaryPath, target))) {
    return false;
  }

  // Nothing shows a copy's progress yet; a hook set here hears it every few MiB.
  const CopyProgress progress;
  MessageCode result = source->CopyInto(*target, progress);
  if (result == code::kOk) result = target->SetPermissionsOfCopy(copied.permissions);
  if (result == code::kOk) result = target->SetTime(copied.lastWrite);
  const MessageCode targetClosed = target->Close();
  if (result == code::kOk) result = targetClosed;
  const MessageCode sourceClosed = source->Close();
  if (result == code::kOk) result = sourceClosed;
  if (result == code::kOk) {
    result = ends.targetOnDisk ? files.RenameReplacing(temporaryPath, ends.targetPath)
                               : files.RenameNoReplace(temporaryPath, ends.targetPath);
  }
  if (result == code::kOk) return true;

  // Gone before the message shows: the user may leave the program from there.
  const MessageCode discarded = files.DiscardTemporary(temporaryPath);
  ShowError(state, platform, result);
  (void)Succeeded(state, platform, discarded);
  return false;
}

// A move within one file system renames a file that delete would remove: a
// regular file (not a link) whose owner may write it. kNotSameDevice when the
// two directories lie on different file systems.
MessageCode RenameInto(Platform& platform, const Ends& ends) {
  if (ends.targetOnDisk) return platform.files.RenameReplacing(ends.sourcePath, ends.targetPath);
  return platform.files.RenameNoReplace(ends.sourcePath, ends.targetPath);
}

// Brings the source entry's size, stamp and attributes up to the file at the
// path, which may have changed since the side was read; true when they changed.
bool RefreshFromDisk(ProgramState& state, Platform& platform, Side side, Slot slot,
                     const std::string& path) {
  DirList& list = state.List(side);
  FoundEntry found;
  if (platform.files.Lookup(path, found) != code::kOk) return false;
  DirEntry& entry = list[slot];
  if (SameAsListed(entry, found) && found.attr == entry.attr) return false;
  list.bytesUsed += found.size - entry.size;
  StoreFound(list, slot, found);
  return true;
}

// The target entry names the file that arrived, not the source: its own
// inode and device, or none known.
void TakeIdentity(Platform& platform, DirList& list, Slot slot, const std::string& path) {
  FoundEntry arrived;
  const bool known = platform.files.Lookup(path, arrived) == code::kOk;
  list[slot].inode = known ? arrived.inode : 0;
  list[slot].device = known ? arrived.device : 0;
}

// Brings the target side up to date after the file arrived there.
void UpdateTarget(ProgramState& state, Platform& platform, const Ends& ends, Slot slot, int row) {
  DirList& from = state.List(ends.source);
  DirList& to = state.List(ends.target);
  ColumnView& view = state.View(ends.target);
  const int column = ColumnOfSide(ends.target);
  if (ends.targetShown) {
    const Slot existing = SlotAtRow(state, view.rowMap, row, view.top, ends.target);
    to.bytesUsed += from[slot].size - to[existing].size;
    CopyEntryInto(to, from, existing, slot);
    TakeIdentity(platform, to, existing, ends.targetPath);
    WriteEntryRow(state, ends.target, row, column, existing);
  } else {
    const Slot added = NewSlot(to);
    to[added].deleted = false;
    CopyEntryInto(to, from, added, slot);
    TakeIdentity(platform, to, added, ends.targetPath);
    InsertAfter(to, added, SlotAtRow(state, view.rowMap, row, view.top, ends.target));
    to.count += 1;
    to.bytesUsed += from[slot].size;
    WriteEntryRow(state, ends.target, row, column, added);
    view.rowMap = SetRowBit(view.rowMap, 21 - row);
  }
  ShowCounts(state, platform);
}

}  // namespace

TransferOutcome TransferEntry(ProgramState& state, Platform& platform, Slot& slot, int row,
                              Side side, bool move) {
  TransferOutcome outcome;
  if (!RowShown(row, state.View(side).rowMap)) {
    ShowError(state, platform, code::kNothingToCopy);
    return outcome;
  }
  const DirEntry& entry = state.List(side)[slot];
  if (attr::IsDirectory(entry.attr)) {
    ShowError(state, platform, code::kCannotCopyDirectory);
    outcome.result = kCopyDirectory;
    return outcome;
  }

  Ends ends{side, OtherSide(side), {}, {}, {}, false, false};
  ends.sourcePath = DirectoryPart(state.List(side).path) + std::string(entry.name);
  ends.targetDirectory = DirectoryPart(state.List(ends.target).path);
  ends.targetPath = ends.targetDirectory + std::string(entry.name);
  ends.targetShown = RowShown(row, state.View(ends.target).rowMap);

  // Compared as files before anything is asked: a copy onto itself would
  // destroy the very file it reads.
  FileIdentity source;
  FileIdentity target;
  if (!Succeeded(state, platform, platform.files.Identify(ends.sourcePath, source))) {
    return outcome;
  }
  if (!Succeeded(state, platform, platform.files.Identify(ends.targetPath, target))) {
    return outcome;
  }
  if (!source.exists) {
    // A dangling link is still there; a name that has gone leaves the list.
    if (!source.symbolicLink) DropEntry(state, platform, side, slot, row);
    ShowError(state, platform, code::kFileNotFound);
    return outcome;
  }
  if (SameFile(source, target)) {
    ShowError(state, platform, code::kSameFile);
    return outcome;
  }
  // Nothing is asked about a name that cannot take the copy.
  if (target.directory) {
    ShowError(state, platform, code::kTargetIsDirectory);
    return outcome;
  }

  // A name taken on disk counts as shown, whether the list knows it or not,
  // and a target the row shows is asked about even when its file has gone.
  ends.targetOnDisk = target.exists || target.symbolicLink;
  if ((ends.targetShown || ends.targetOnDisk) && state.safety &&
      !AskWarning(state, platform, WarningKind::kCopyOver)) {
    return outcome;
  }
  if (target.exists &&
      !Succeeded(state, platform, platform.files.CheckWritable(ends.targetPath))) {
    return outcome;
  }

  bool arrived = false;
  if (move && source.regular && !source.symbolicLink && source.ownerCanWrite) {
    const MessageCode renamed = RenameInto(platform, ends);
    if (renamed == code::kOk) {
      outcome.renamed = true;
      outcome.copied = source;
      arrived = true;
      // The file may have changed since the side was read: both lists get
      // what the disk holds now.
      RefreshFromDisk(state, platform, ends.source, slot, ends.targetPath);
    } else if (renamed != code::kNotSameDevice) {
      ShowError(state, platform, renamed);
      return outcome;
    }
  }
  if (!arrived) {
    if (!BlockCopy(state, platform, ends, outcome.copied)) return outcome;
    if (RefreshFromDisk(state, platform, ends.source, slot, ends.sourcePath)) {
      // Both halves of the row show what was copied.
      const int column = ColumnOfSide(ends.source);
      WriteEntryRow(state, ends.source, row, column, slot);
      PaintBar(state, column, row);
    }
  }
  UpdateTarget(state, platform, ends, slot, row);
  outcome.result = kCopyDone;
  return outcome;
}

}  // namespace sidewise
