#pragma once
// The delete of many entries of one side (the marked ones): the files first,
// then the directories that became empty, deepest first. A directory that
// still holds entries stays and is counted; it stops nothing.

#include <cstddef>
#include <string>
#include <vector>

#include "dirmodel/dir_list.h"
#include "platform/files.h"

namespace sidewise {

struct DeleteSummary {
  std::size_t deleted = 0;
  std::size_t files = 0;        // of those, files and links
  std::size_t directories = 0;  // ... and directories
  std::size_t kept = 0;    // directories that still hold entries
  std::size_t failed = 0;
  MessageCode firstFault = code::kOk;
  std::string firstFaultName;
  std::vector<Slot> done;  // the slots whose entries were deleted
};

// Deletes the entries of the slots (as DeleteEntry does each: only the file
// the list shows) and takes them out of the list.
[[nodiscard]] DeleteSummary DeleteMany(Files& files, DirList& list, Side side,
                                       const std::vector<Slot>& slots);

}  // namespace sidewise
