#pragma once
// The side-by-side report of both directories, paired by name.

#include "dirmodel/comparison.h"
#include "printing/printout.h"

namespace sidewise {

// Prints both sides in name order, a pair on one row with the names as they
// are and a mark between the halves ("<" or ">" toward the newer one, "*" for
// the same date and another size, other contents or a file against a
// directory, "=" for contents found the same). A name too wide for its field
// stands whole on a line of its own above its row. The last line counts the
// rows that differ, "." and ".." never among them. The report is the whole
// job `out`: it finishes it.
void ComparisonReport(const Comparison& comparison, Printout out);

}  // namespace sidewise
