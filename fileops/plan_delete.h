#pragma once
// The plans of the commands on listed entries of one side: a delete (files
// and links first, then the directories, deepest first, each removed only
// when empty) and a rename.

#include <string>
#include <vector>

#include "dirmodel/dir_list.h"
#include "dirmodel/plan.h"

namespace sidewise {

// The entry as its list found it, for the check before a step acts on it.
[[nodiscard]] FileIdentity ListedIdentity(const DirEntry& entry);

// Plans the delete of the slots' entries; the origin of each step is the
// index of its slot.
[[nodiscard]] Plan PlanDelete(const DirList& list, Side side, const std::vector<Slot>& slots);

// Plans the rename of the slot's entry to `newName` in its own directory (a
// tree row's entry, "css/style.css", within the directory of its path).
[[nodiscard]] Plan PlanRename(const DirList& list, Side side, Slot slot,
                              const std::string& newName);

}  // namespace sidewise
