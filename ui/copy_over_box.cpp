#include "ui/copy_over_box.h"

#include "dirmodel/dir_list.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

// The entry that the list would make of the file: its stamp and size.
DirEntry AsEntry(const FileIdentity& file) {
  DirEntry entry;
  entry.stamp = file.lastWrite.seconds;
  entry.size = file.size;
  return entry;
}

// The size field of a file's facts: four cells, so that both files' facts fit
// the box's line.
constexpr std::size_t kSizeCells = 4;

// "12/23/26 17:13 1.2M": the date, the time to the minute and the size.
std::string FileFacts(const FileIdentity& file) {
  const DirEntry entry = AsEntry(file);
  return DateText(entry) + ' ' + TimeText(entry).substr(0, 5) + ' ' +
         FittedNumber(file.size, kSizeCells);
}

}  // namespace

bool TargetIsNewer(const FileIdentity& source, const FileIdentity& target,
                   const DateTolerance& tolerance) {
  if (!target.exists) return false;
  const DirEntry from = AsEntry(source);
  const DirEntry to = AsEntry(target);
  return !SameDate(from, to, tolerance) && to.stamp > from.stamp;
}

std::string CopyOverDetail(const FileIdentity& source, const FileIdentity& target) {
  std::string detail = "FROM " + FileFacts(source);
  if (target.exists) detail += "  TO " + FileFacts(target);
  return detail;
}

bool AskCopyOver(const Canvas& canvas, EventSource& events, Clock& clock,
                 const FileIdentity& source, const FileIdentity& target,
                 const DateTolerance& tolerance) {
  const bool newer = TargetIsNewer(source, target, tolerance);
  const std::string detail = CopyOverDetail(source, target);
  return AskWarning(canvas, events, clock, WarningKind::kCopyOver,
                    WarningExtras{newer ? "TARGET IS NEWER" : "", detail, !newer});
}

}  // namespace sidewise
