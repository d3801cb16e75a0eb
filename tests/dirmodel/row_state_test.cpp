/*
 * Checks how StateOfRow turns the two halves of a row into one RowState, using a table of pairs,
 * and how dates compare at the ends of the 64-bit range. A Half describes one side briefly,
 * EntryOf makes a DirEntry of it, and a side left out reaches StateOfRow as a null pointer. The
 * table fixes which fact wins: a missing half, then unlike kinds, then contents known to be the
 * same, then the dates; sizes or differing contents decide when the dates count as equal.
 */
#include "dirmodel/row_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "tests/fakes/list_builder.h"

namespace sidewise {
namespace {

using testing::Stamp;

// The defaults describe a file of 10 bytes dated noon, so two plain Half{} are equal and a case
// names just what departs from that. The order of the fields matters to the table: Half{0, 3,
// kDir, true} is a link to a directory, with a size of 3.
struct Half {
  std::int64_t secondsAfterNoon = 0;
  std::int64_t size = 10;
  std::uint8_t attr = attr::kArchive;
  bool link = false;
};

DirEntry EntryOf(const Half& half) {
  DirEntry entry;
  entry.size = half.size;
  // Both halves start from the same noon, so only the difference of their offsets counts:
  // Half{3602} is 13:00:02.
  entry.stamp = Stamp(2026, 6, 10, 12) + half.secondsAfterNoon;
  entry.attr = half.attr;
  entry.link = half.link;
  return entry;
}

TEST(RowState, FollowsTheHalvesDatesSizesAndContentsWithAndWithoutTolerance) {
  constexpr DateTolerance kOff{};
  // The limit is inclusive: 2 seconds apart is still the same date, 3 is not.
  constexpr DateTolerance kTwoSeconds{2, false};
  // Without a tolerance in seconds the shift must be exact: 3600 counts as the same date, 3599 and
  // 3601 do not.
  constexpr DateTolerance kHourShift{0, true};
  // The tolerance applies around the hour as well, so 3598 to 3602 seconds count as the same date
  // and 3604 do not.
  constexpr DateTolerance kBoth{2, true};
  constexpr std::uint8_t kDir = attr::kDirectory;
  // Paired with kDir to show that a hidden directory is still of the same kind as one that is not
  // hidden.
  constexpr std::uint8_t kHiddenDir = attr::kDirectory | attr::kHidden;
  using K = KnownContents;
  using S = RowState;
  struct Case {
    const char* what;
    std::optional<Half> left, right;
    KnownContents contents;
    DateTolerance tolerance;
    RowState state;
  };
  // In "an hour apart, other size, shift ignored" the 3600 seconds are forgiven first, and then
  // the sizes 7 and 24 give kSizeDiffers; were the dates not taken as the same, the row would be
  // kLeftNewer.
  const Case cases[] = {
      {"left alone", Half{}, std::nullopt, K::kUnknown, kOff, S::kLeftOnly},
      {"right alone", std::nullopt, Half{}, K::kUnknown, kOff, S::kRightOnly},
      {"same date and size", Half{}, Half{}, K::kUnknown, kOff, S::kEqual},
      {"left later", Half{4}, Half{0}, K::kUnknown, kOff, S::kLeftNewer},
      {"right later", Half{0}, Half{4}, K::kUnknown, kOff, S::kRightNewer},
      {"later and larger", Half{4, 99}, Half{0}, K::kUnknown, kOff, S::kLeftNewer},
      {"same date, other size", Half{0, 7}, Half{0, 24}, K::kUnknown, kOff, S::kSizeDiffers},
      {"same date and size, contents differ", Half{}, Half{}, K::kDiffer, kOff, S::kContentsDiffer},
      {"same date and size, same contents", Half{}, Half{}, K::kSame, kOff, S::kSameContents},
      {"dates differ, same contents", Half{4}, Half{0}, K::kSame, kOff, S::kSameContents},
      {"dates differ, contents differ", Half{0}, Half{4}, K::kDiffer, kOff, S::kRightNewer},
      {"file and directory", Half{}, Half{0, 0, kDir}, K::kUnknown, kOff, S::kFileAndDirectory},
      {"directory and file", Half{0, 0, kHiddenDir}, Half{}, K::kUnknown, kOff,
       S::kFileAndDirectory},
      {"two directories of one date", Half{0, 0, kDir}, Half{0, 0, kHiddenDir}, K::kUnknown, kOff,
       S::kEqual},
      {"two directories of two dates", Half{8, 0, kDir}, Half{0, 0, kDir}, K::kUnknown, kOff,
       S::kLeftNewer},
      // The tolerance makes near dates the same, and then sizes decide.
      {"2 s apart, 2 s tolerance", Half{2}, Half{0}, K::kUnknown, kTwoSeconds, S::kEqual},
      {"4 s apart, 2 s tolerance", Half{0}, Half{4}, K::kUnknown, kTwoSeconds, S::kRightNewer},
      {"2 s apart, other size", Half{2, 7}, Half{0, 24}, K::kUnknown, kTwoSeconds, S::kSizeDiffers},
      {"2 s apart, contents differ", Half{0}, Half{2}, K::kDiffer, kTwoSeconds, S::kContentsDiffer},
      {"2 s apart, tolerance off", Half{2}, Half{0}, K::kUnknown, kOff, S::kLeftNewer},
      {"1 s apart, tolerance off", Half{0}, Half{1}, K::kUnknown, kOff, S::kRightNewer},
      {"1 s apart, 2 s tolerance", Half{1}, Half{0}, K::kUnknown, kTwoSeconds, S::kEqual},
      {"3 s apart, 2 s tolerance", Half{3}, Half{0}, K::kUnknown, kTwoSeconds, S::kLeftNewer},
      // An hour's shift counts as the same date only when asked, and only the hour.
      {"an hour apart", Half{3600}, Half{0}, K::kUnknown, kOff, S::kLeftNewer},
      {"an hour apart, shift ignored", Half{3600}, Half{0}, K::kUnknown, kHourShift, S::kEqual},
      {"an hour earlier, shift ignored", Half{0}, Half{3600}, K::kUnknown, kHourShift, S::kEqual},
      {"an hour and 2 s, shift ignored", Half{3602}, Half{0}, K::kUnknown, kHourShift,
       S::kLeftNewer},
      {"an hour and 2 s, shift and tolerance", Half{3602}, Half{0}, K::kUnknown, kBoth, S::kEqual},
      {"an hour less 2 s, shift and tolerance", Half{0}, Half{3598}, K::kUnknown, kBoth, S::kEqual},
      {"an hour and 4 s, shift and tolerance", Half{3604}, Half{0}, K::kUnknown, kBoth,
       S::kLeftNewer},
      {"an hour and 1 s, shift ignored", Half{3601}, Half{0}, K::kUnknown, kHourShift,
       S::kLeftNewer},
      {"an hour less 1 s, shift ignored", Half{0}, Half{3599}, K::kUnknown, kHourShift,
       S::kRightNewer},
      {"two hours, shift ignored", Half{7200}, Half{0}, K::kUnknown, kHourShift, S::kLeftNewer},
      {"an hour apart, other size, shift ignored", Half{3600, 7}, Half{0, 24}, K::kUnknown,
       kHourShift, S::kSizeDiffers},
      {"a file and a directory stay so within the tolerance", Half{2}, Half{0, 0, kDir},
       K::kUnknown, kTwoSeconds, S::kFileAndDirectory},
      // A link is unlike anything but a link; two links compare as links,
      // whatever each leads to.
      {"a link and a file", Half{0, 10, attr::kArchive, true}, Half{}, K::kUnknown, kOff,
       S::kFileAndDirectory},
      {"a directory and a link to one", Half{0, 0, kDir}, Half{0, 3, kDir, true}, K::kUnknown,
       kOff, S::kFileAndDirectory},
      {"a link and a file, same contents found", Half{0, 10, attr::kArchive, true}, Half{},
       K::kSame, kOff, S::kFileAndDirectory},
      {"links to a file and to a directory", Half{0, 3, attr::kArchive, true},
       Half{0, 3, kDir, true}, K::kUnknown, kOff, S::kEqual},
      {"links of other texts", Half{0, 3, kDir, true}, Half{0, 3, kDir, true}, K::kDiffer, kOff,
       S::kContentsDiffer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The entries are kept in locals because StateOfRow takes pointers, which have to stay valid
    // during the call.
    const std::optional<DirEntry> left = c.left ? std::optional(EntryOf(*c.left)) : std::nullopt;
    const std::optional<DirEntry> right = c.right ? std::optional(EntryOf(*c.right)) : std::nullopt;
    const RowState state =
        StateOfRow(left ? &*left : nullptr, right ? &*right : nullptr, c.contents, c.tolerance);
    EXPECT_EQ(state, c.state);
    // Two states alone count as no difference, so a row with one half, or with a file beside a
    // directory, differs too.
    EXPECT_EQ(RowDiffers(state), c.state != S::kEqual && c.state != S::kSameContents);
  }
}

TEST(RowState, StampsAtTheEndsOfTheRangeCompareWithoutOverflow) {
  DirEntry earliest;
  DirEntry latest;
  earliest.stamp = std::numeric_limits<std::int64_t>::min();
  latest.stamp = std::numeric_limits<std::int64_t>::max();
  // The distance is 2^64 - 1, which only an unsigned 64-bit number holds; a signed subtraction
  // would overflow, which is undefined in C++.
  EXPECT_EQ(SecondsApart(earliest, latest), std::numeric_limits<std::uint64_t>::max());
  // The largest tolerance, 2^63 - 1, is still less than that distance. An hour added to it no
  // longer fits a signed 64-bit number, so the sum must not wrap round either.
  const DateTolerance widest{std::numeric_limits<std::int64_t>::max(), true};
  EXPECT_FALSE(SameDate(earliest, latest, widest));
  EXPECT_EQ(StateOfRow(&earliest, &latest, KnownContents::kUnknown, widest), RowState::kRightNewer);
  latest.stamp = -1;  // the widest tolerance apart
  // From -2^63 to -1 is 2^63 - 1 seconds, exactly the tolerance, and the limit itself still counts
  // as the same date.
  EXPECT_TRUE(SameDate(earliest, latest, {std::numeric_limits<std::int64_t>::max(), false}));
}

}  // namespace
}  // namespace sidewise
