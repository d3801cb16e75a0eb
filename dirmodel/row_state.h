#pragma once
// The state of a row of the comparison: which halves it fills and, for a pair,
// how the two entries compare by date, size and (once compared) contents.

#include <cstdint>

#include "dirmodel/dir_list.h"

namespace sidewise {

// How far apart two last-write times may be and still count as the same date.
struct DateTolerance {
  std::int64_t seconds = 0;      // at most this far apart (FAT keeps 2-second steps)
  bool ignoreHourShift = false;  // one hour apart (within `seconds`) counts as the same
  friend bool operator==(const DateTolerance&, const DateTolerance&) = default;
};

// What a comparison of the contents found for a pair, when one was made.
enum class KnownContents { kUnknown, kSame, kDiffer };

enum class RowState {
  kLeftOnly,
  kRightOnly,
  kEqual,      // same date and size; contents not compared (or not readable)
  kLeftNewer,  // the dates differ and the left one is later
  kRightNewer,
  kSizeDiffers,       // same date, different sizes
  kContentsDiffer,    // same date and size, contents compared and different
  kSameContents,      // contents compared and the same, whatever the dates
  kFileAndDirectory,  // unlike kinds: a directory and a file, or a symbolic link and no link
};

// An entry's last write in seconds, the one measure that dates compare by.
[[nodiscard]] std::int64_t EntrySeconds(const DirEntry& entry);

// The seconds from the earlier to the later of two entries' last writes.
[[nodiscard]] std::uint64_t SecondsApart(const DirEntry& a, const DirEntry& b);

// True when the two entries' last writes count as the same date.
[[nodiscard]] bool SameDate(const DirEntry& a, const DirEntry& b, const DateTolerance& tolerance);

// The state of a row whose halves hold `left` and `right` (null for an empty
// half; not both), with what a comparison of their contents found.
[[nodiscard]] RowState StateOfRow(const DirEntry* left, const DirEntry* right,
                                  KnownContents contents, const DateTolerance& tolerance);

// True for a row that differs: anything but an equal pair or one whose
// contents were found the same.
[[nodiscard]] bool RowDiffers(RowState state);

}  // namespace sidewise
