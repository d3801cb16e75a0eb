#include "ui/copy_over_box.h"

#include <cstdio>
#include <string_view>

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

// A size in at most four cells: the bytes up to 9999, then "9.8K", "980K",
// "1.2M" and on in units of 1024.
std::string ShortSize(std::int64_t bytes) {
  if (bytes < 10000) return std::to_string(bytes);
  static constexpr std::string_view kUnits = "KMGTPE";
  double scaled = static_cast<double>(bytes);
  char text[16] = {};
  for (const char unit : kUnits) {
    scaled /= 1024.0;
    if (scaled < 9.95) {
      std::snprintf(text, sizeof text, "%.1f%c", scaled, unit);
      break;
    }
    if (scaled < 999.5) {
      std::snprintf(text, sizeof text, "%.0f%c", scaled, unit);
      break;
    }
  }
  return text;
}

// "12/23/26 17:13 1.2M": the date, the time to the minute and the size.
std::string FileFacts(const FileIdentity& file) {
  const DirEntry entry = AsEntry(file);
  return DateText(entry) + ' ' + TimeText(entry).substr(0, 5) + ' ' + ShortSize(file.size);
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

bool AskCopyOver(ProgramState& state, Platform& platform, const FileIdentity& source,
                 const FileIdentity& target) {
  const bool newer = TargetIsNewer(source, target, state.comparison.Dates());
  const std::string detail = CopyOverDetail(source, target);
  return AskWarning(state, platform, WarningKind::kCopyOver,
                    WarningExtras{newer ? "TARGET IS NEWER" : "", detail, !newer});
}

}  // namespace sidewise
