#pragma once
// The invariant checker of the comparison view: the rows shown are the merged
// lists between the tops and the belows, the row maps say which rows show an
// entry, and the list area shows exactly that, in the right colours.

#include <vector>

#include "dirmodel/pairing.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {

// Every row of the merge of both sides, top to bottom.
[[nodiscard]] std::vector<MergedRow> MergedRows(const ProgramState& state);

// How many merged rows lie above the page, or -1 when the two tops do not meet
// at a row boundary of the merge.
[[nodiscard]] int RowsAbove(const ProgramState& state);

// Checks the view state of both columns and the 13 list rows on screen; the
// bar's cells, when given and shown, must be in BarAttr.
void ExpectViewConsistent(const TestProgram& program, const Selection* bar = nullptr);

// The same but for the colours, after operations run without the main loop,
// which leave the colour of the halves they worked on to the main loop's bar.
void ExpectViewConsistentButColours(const TestProgram& program);

// Sets up both sides and shows the first page, as start-up does.
void ShowFirstPage(TestProgram& program, const std::vector<EntrySpec>& left,
                   const std::vector<EntrySpec>& right);

}  // namespace sidewise::testing
