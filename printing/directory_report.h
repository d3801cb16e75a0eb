#pragma once
// The report of one side alone, in name, date or size order.

#include "dirmodel/dir_list.h"
#include "printing/printout.h"

namespace sidewise {

// Prints the list's entries in the order of the report kind (1 or 4 name,
// 2 or 5 date, 3 or 6 size), each name as it is; a name too wide for its
// field stands whole on a line of its own above its entry line. The report
// is the whole job `out`: it finishes it.
void DirectoryReport(const DirList& list, int kind, Printout out);

}  // namespace sidewise
