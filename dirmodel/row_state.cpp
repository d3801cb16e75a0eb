/*
 * Gives a row its state by a fixed order of tests: an empty half, unlike kinds, contents known to
 * be the same, dates, sizes, contents known to differ. The first test that applies decides, and
 * RowDiffers reduces the resulting state to yes or no.
 */
#include "dirmodel/row_state.h"

#include "platform/files.h"

namespace sidewise {

namespace {

constexpr std::uint64_t kHour = 3600;

// Takes the smaller from the larger, since an unsigned difference below zero would wrap round to a
// huge number.
std::uint64_t Distance(std::uint64_t a, std::uint64_t b) {
  return a > b ? a - b : b - a;
}

}  // namespace

std::int64_t EntrySeconds(const DirEntry& entry) {
  return entry.stamp;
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
  // With 2 seconds allowed and the hour shift ignored, stamps 3601 seconds apart count as the same
  // date, being 1 from the hour; 3603 apart do not.
  return apart <= slack || (tolerance.ignoreHourShift && Distance(apart, kHour) <= slack);
}

RowState StateOfRow(const DirEntry* left, const DirEntry* right, KnownContents contents,
                    const DateTolerance& tolerance) {
  if (right == nullptr) return RowState::kLeftOnly;
  if (left == nullptr) return RowState::kRightOnly;
  // Two links are alike by their texts, whatever each leads to.
  if (left->link != right->link ||
      (!left->link && attr::IsDirectory(left->attr) != attr::IsDirectory(right->attr))) {
    return RowState::kFileAndDirectory;
  }
  if (contents == KnownContents::kSame) return RowState::kSameContents;
  if (!SameDate(*left, *right, tolerance)) {
    return EntrySeconds(*left) > EntrySeconds(*right) ? RowState::kLeftNewer
                                                      : RowState::kRightNewer;
  }
  if (left->size != right->size) return RowState::kSizeDiffers;
  // Reached only when date and size agree, so a pair with unlike dates shows which half is newer
  // even if its contents are known to differ.
  if (contents == KnownContents::kDiffer) return RowState::kContentsDiffer;
  return RowState::kEqual;
}

bool RowDiffers(RowState state) {
  return state != RowState::kEqual && state != RowState::kSameContents;
}

}  // namespace sidewise
