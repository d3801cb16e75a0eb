#include "dirmodel/row_state.h"

#include "platform/files.h"

namespace sidewise {

namespace {

constexpr std::uint64_t kHour = 3600;

// Days from 1 March of year 0 of the proleptic Gregorian calendar: a count
// that two dates can be subtracted in.
std::int64_t DayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (month <= 2) --year;
  const std::int64_t era = year / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

std::uint64_t Distance(std::uint64_t a, std::uint64_t b) {
  return a > b ? a - b : b - a;
}

bool IsDirectory(const DirEntry& entry) {
  return (entry.attr & attr::kDirectory) != 0;
}

}  // namespace

std::int64_t EntrySeconds(const DirEntry& entry) {
  // The packed date (high half) and time (low half) as seconds of one count.
  const std::uint32_t date = entry.stamp >> 16;
  const std::uint32_t time = entry.stamp & 0xFFFF;
  const std::int64_t days = DayNumber(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F);
  return days * 86400 + (time >> 11) * 3600 + ((time >> 5) & 0x3F) * 60 + (time & 0x1F) * 2;
}

std::uint64_t SecondsApart(const DirEntry& a, const DirEntry& b) {
  const std::int64_t first = EntrySeconds(a);
  const std::int64_t second = EntrySeconds(b);
  // Unsigned, so that stamps at the ends of the range cannot overflow.
  return first > second ? static_cast<std::uint64_t>(first) - static_cast<std::uint64_t>(second)
                        : static_cast<std::uint64_t>(second) - static_cast<std::uint64_t>(first);
}

bool SameDate(const DirEntry& a, const DirEntry& b, const DateTolerance& tolerance) {
  const std::uint64_t apart = SecondsApart(a, b);
  const auto slack = static_cast<std::uint64_t>(tolerance.seconds);
  return apart <= slack || (tolerance.ignoreHourShift && Distance(apart, kHour) <= slack);
}

RowState StateOfRow(const DirEntry* left, const DirEntry* right, KnownContents contents,
                    const DateTolerance& tolerance) {
  if (right == nullptr) return RowState::kLeftOnly;
  if (left == nullptr) return RowState::kRightOnly;
  if (IsDirectory(*left) != IsDirectory(*right)) {
    return RowState::kFileAndDirectory;
  }
  if (contents == KnownContents::kSame) return RowState::kSameContents;
  if (!SameDate(*left, *right, tolerance)) {
    return EntrySeconds(*left) > EntrySeconds(*right) ? RowState::kLeftNewer
                                                      : RowState::kRightNewer;
  }
  if (left->size != right->size) return RowState::kSizeDiffers;
  if (contents == KnownContents::kDiffer) return RowState::kContentsDiffer;
  return RowState::kEqual;
}

bool RowDiffers(RowState state) {
  return state != RowState::kEqual && state != RowState::kSameContents;
}

}  // namespace sidewise
