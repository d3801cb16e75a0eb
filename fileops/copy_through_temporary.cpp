#include "fileops/copy_through_temporary.h"

#include <memory>

namespace sidewise {

namespace {

// Puts the temporary entry in the target's place, or removes it after a fault.
CopyStep PutInPlace(Files& files, const CopyEnds& ends, const std::string& temporaryPath,
                    MessageCode result) {
  bool movedAway = false;
  if (result == code::kOk && ends.targetOnDisk && ends.beforeReplace) {
    result = ends.beforeReplace(movedAway);
  }
  if (result == code::kOk && movedAway) {
    result = files.RenameNoReplace(temporaryPath, ends.targetPath);
  } else if (result == code::kOk) {
    result = ends.targetOnDisk ? files.RenameReplacing(temporaryPath, ends.targetPath)
                               : files.RenameNoReplace(temporaryPath, ends.targetPath);
  }
  if (result == code::kOk) return {};
  // Gone before the message shows: the user may leave the program from there.
  return CopyStep{result, files.DiscardTemporary(temporaryPath)};
}

// Names the file without a name as the target and closes both files; a
// target named before a fault of the closing is removed again.
CopyStep NameInPlace(Files& files, const CopyEnds& ends, OpenFile& target, OpenFile& source,
                     MessageCode result) {
  if (result == code::kOk) result = target.NameNoReplace(ends.targetPath);
  const bool named = result == code::kOk;
  const MessageCode targetClosed = target.Close();
  if (result == code::kOk) result = targetClosed;
  const MessageCode sourceClosed = source.Close();
  if (result == code::kOk) result = sourceClosed;
  if (result == code::kOk || !named) return CopyStep{result};
  return CopyStep{result, files.DiscardTemporary(ends.targetPath)};
}

// A source written to, cut short or replaced while it was copied would leave
// a copy that is neither its old nor its new contents: the open file and the
// name must still be the file as it was opened.
MessageCode SourceAsOpened(Files& files, const std::string& path, OpenFile& source,
                           const FileIdentity& opened) {
  FileIdentity now;
  MessageCode result = source.Identify(now);
  if (result != code::kOk) return result;
  if (!Unchanged(opened, now)) return code::kSourceChangedDuringCopy;
  result = files.Identify(path, now);
  if (result != code::kOk) return result;
  return SameFile(opened, now) ? code::kOk : code::kSourceChangedDuringCopy;
}

}  // namespace

CopyStep CopyFileThroughTemporary(Files& files, const CopyEnds& ends, const CopyProgress& progress,
                                  FileIdentity& copied) {
  std::unique_ptr<OpenFile> source;
  MessageCode opened = files.OpenForReading(ends.sourcePath, source);
  if (opened == code::kOk) opened = source->Identify(copied);
  if (opened != code::kOk) return CopyStep{opened};

  // A new name takes a file without a name until it is whole (nothing is
  // ever left of it); a name that is taken, a temporary file renamed onto it.
  std::string temporaryPath;
  std::unique_ptr<OpenFile> target;
  const bool unnamed = !ends.targetOnDisk &&
                       files.CreateUnnamed(ends.targetDirectory, target) == code::kOk;
  if (!unnamed) {
    opened = files.CreateTemporary(ends.targetDirectory, temporaryPath, target);
    if (opened != code::kOk) return CopyStep{opened};
  }

  MessageCode result = source->CopyInto(*target, progress);
  if (result == code::kOk) result = SourceAsOpened(files, ends.sourcePath, *source, copied);
  if (result == code::kOk) result = target->SetPermissionsOfCopy(copied.permissions);
  if (result == code::kOk) result = target->SetTime(copied.lastWrite);
  if (unnamed) return NameInPlace(files, ends, *target, *source, result);
  const MessageCode targetClosed = target->Close();
  if (result == code::kOk) result = targetClosed;
  const MessageCode sourceClosed = source->Close();
  if (result == code::kOk) result = sourceClosed;
  return PutInPlace(files, ends, temporaryPath, result);
}

CopyStep CopyLinkThroughTemporary(Files& files, const CopyEnds& ends) {
  FileIdentity source;
  MessageCode result = files.IdentifyName(ends.sourcePath, source);
  std::string text;
  if (result == code::kOk) result = files.ReadLink(ends.sourcePath, text);
  if (result != code::kOk) return CopyStep{result};
  std::string temporaryPath;
  result = files.CreateTemporaryLink(ends.targetDirectory, text, temporaryPath);
  if (result != code::kOk) return CopyStep{result};
  // The link's own date, so that the copy reads as its source does.
  return PutInPlace(files, ends, temporaryPath, files.SetLinkDate(temporaryPath, source.lastWrite));
}

}  // namespace sidewise
