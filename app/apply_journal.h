#pragma once
// What a run did, brought into both sides' lists without reading their
// directories again: each name that a step touched is looked up once, and the
// rows are paired once, so that the lists and rows are those a read would give.

#include <string>

#include "dirmodel/dir_list.h"
#include "dirmodel/exclude_patterns.h"
#include "dirmodel/plan.h"
#include "platform/files.h"
#include "screen/program_state.h"

namespace sidewise {

// Brings both lists up to date with the journal: a name a step put on a side
// is looked up and refreshed or added as the side's read would list it (its
// name pattern, the exclude patterns, hidden and attributes as the disk gives
// them), one a step removed leaves its list, both sides' "." and ".." rows
// follow their directories. In the directory view a step inside a listed directory
// changes that directory's row; in the tree view every path is a row. False
// where the lists alone cannot tell what a read would list: then they are of
// no use. That is a side's own directory made or removed, a path under
// neither side's directory, a trash below a side, a temporary file left
// behind, a name whose lookup fails for another reason than its absence,
// and in the tree view a
// directory that shows up without the plan having made it (a renamed one) or
// a name below a directory that the side does not list or could not read.
[[nodiscard]] bool BringListsUpToDate(Files& files, const Journal& journal, bool treeView,
                                      const ExcludePatterns& leaveOut, DirList& left,
                                      DirList& right);

// After a run: both sides brought up to date with its journal and shown, the
// bar placed as ReadPairAgain places it; both read again where the lists
// cannot be brought up to date. What the detail row tells, as ReadPairAgain's.
[[nodiscard]] std::string ShowJournalApplied(ProgramState& state, Platform& platform,
                                             const Journal& journal);

}  // namespace sidewise
