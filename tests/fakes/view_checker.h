#pragma once
// The invariant checker of the comparison view: the paired rows are the merge
// of both lists, the window lies on them, and the list area shows the rows of
// the window, in the right colours.

#include <vector>

#include "dirmodel/pairing.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {

// Every row of the merge of both sides, top to bottom.
[[nodiscard]] std::vector<MergedRow> MergedRows(const ProgramState& state);

// How many paired rows lie above the page.
[[nodiscard]] int RowsAbove(const ProgramState& state);

// Checks the paired rows, the window and the list rows on screen (a marked
// entry in MarkedAttr); the bar's cells, when given and shown, must be in
// BarAttr (MarkedBarAttr on a marked entry).
void ExpectViewConsistent(const TestProgram& program, const ScreenBar* bar = nullptr);

// The same but for the colours, after operations run without the main loop,
// which leave the colour of the halves they worked on to the main loop's bar.
void ExpectViewConsistentButColours(const TestProgram& program);

// Gives the program a screen of that size, laid out for it.
void UseScreenSize(TestProgram& program, int columns, int rows);

// Takes the side's entry shown at the list row out of its list and the
// comparison off its row, as a delete does, and draws the list; true when the
// row closed (its other half was empty too).
bool TakeShownEntryOff(ProgramState& state, Side side, int row);

// Sets up both sides and shows the first page, as start-up does.
void ShowFirstPage(TestProgram& program, const std::vector<EntrySpec>& left,
                   const std::vector<EntrySpec>& right);

}  // namespace sidewise::testing
