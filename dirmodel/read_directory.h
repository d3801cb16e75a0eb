#pragma once
// Reading the entries of one side's search pattern into its table.

#include <stop_token>

#include "dirmodel/dir_list.h"
#include "dirmodel/exclude_patterns.h"
#include "platform/files.h"

namespace sidewise {

// What a read found: the number of entries stored and the code of the
// search's first step (0, or the error that left the side empty).
struct ReadResult {
  Slot count = 0;
  MessageCode code = code::kOk;
};

// Stores what a search or a lookup found in a slot: name, size, stamp,
// attributes and the file's inode and device; links and `deleted` stay.
void StoreFound(DirList& list, Slot slot, const FoundEntry& found);

// Stores every entry that the side's path matches, "." and ".." included, in
// slots 1 to count in the order the search gives them, adds their sizes to
// bytesUsed and gives the table room for what was read. An error after the
// first entry ends the read quietly with the entries found so far; so does a
// request to stop, after which the table is of no use. An entry that
// `leaveOut` names is not stored.
[[nodiscard]] ReadResult ReadDirectory(Files& files, DirList& list, std::stop_token stop = {},
                                       const ExcludePatterns& leaveOut = {});

}  // namespace sidewise
