#pragma once
// The words of the detail line for what an entry is ("file", "directory",
// "link to TARGET") and for how a pair of them compares where the kind
// matters: unlike kinds, and two links, which compare by their texts.

#include <cstdint>
#include <string>

#include "dirmodel/dir_list.h"

namespace sidewise {

// What the entry is: "file", "directory", "other", or "link to TARGET" with
// the link's text as written (a link whose text is unknown: "link").
[[nodiscard]] std::string KindText(const DirList& list, const DirEntry& entry);

// A pair of unlike kinds: "left a directory, right a file", "left a link,
// right a file", "left a directory, right a link"...
[[nodiscard]] std::string UnlikeKindsText(const DirEntry& left, const DirEntry& right);

// A pair found the same: "same target" for two links, else "same contents".
[[nodiscard]] std::string SameContentsText(const DirEntry& left, const DirEntry& right);

// A pair found to differ: "targets differ" for two links, else "contents
// differ at byte 1,234".
[[nodiscard]] std::string ContentsDifferText(const DirEntry& left, const DirEntry& right,
                                             std::int64_t differAt);

}  // namespace sidewise
