#pragma once
// Reading the whole tree below one side's directory into its table: every
// entry named by its path relative to the directory ("css/style.css").

#include <atomic>
#include <cstddef>
#include <stop_token>

#include "dirmodel/read_directory.h"

namespace sidewise {

// Stores every entry below the side's directory in slots 1 to count, in no
// particular order (the caller sorts and links them), adds their sizes to
// bytesUsed and sizes the table for exactly what was read. "." and ".." are
// left out. The name part of the side's pattern filters the files; every
// directory is listed, so that the tree shows where the files are. Symbolic
// links are listed and never followed, and a directory met a second time (a
// bind mount: the same device and inode) is listed but not read again. A
// directory below that cannot be read is listed and kept in `unread` with
// its message, and the reading goes on. `entriesRead` follows the count as
// the reading goes. Only a failure to read the side's own directory is the
// result's code; a stop leaves the table of no use. An entry that `leaveOut`
// names is neither stored nor read below.
[[nodiscard]] ReadResult ReadTree(Files& files, DirList& list,
                                  std::atomic<std::size_t>& entriesRead, std::stop_token stop = {},
                                  const ExcludePatterns& leaveOut = {});

}  // namespace sidewise
