/*
 * Sets and clears the marks in the two sides' lists and words their counts. The bulk commands walk
 * state.rows, so an entry without a row there keeps its mark as it was. They only add marks;
 * ToggleMark flips a single one, and ClearEveryMark takes them off both sides.
 */
#include "app/marks.h"

#include "dirmodel/marks.h"
#include "dirmodel/size_text.h"
#include "screen/view.h"

namespace sidewise {

void ToggleMark(ProgramState& state, Side side, int row) {
  // Tested before the row is used as an index into state.rows and its slot into the list.
  if (!ShowsEntry(state, side, row)) return;
  const Slot slot = state.rows[RowIndexAt(state, row)].Of(side);
  DirList& list = state.List(side);
  SetMarked(list, slot, !list[slot].marked);
}

bool UpdatesOtherSide(const ProgramState& state, const PairedRow& row, Side side) {
  // For a pair whose left entry is newer, the left side gives true and the right false; a
  // difference in neither of the side's two states gives false.
  if (!state.comparison.IsDifference(row)) return false;
  const RowState rowState = state.comparison.StateOf(row);
  if (side == Side::kLeft) {
    return rowState == RowState::kLeftOnly || rowState == RowState::kLeftNewer;
  }
  return rowState == RowState::kRightOnly || rowState == RowState::kRightNewer;
}

void MarkEveryNewer(ProgramState& state, Side side) {
  DirList& list = state.List(side);
  for (const PairedRow& row : state.rows) {
    // A row can be blank on this side, so the slot is tested before SetMarked gets it.
    if (row.Of(side) != kNoEntry && UpdatesOtherSide(state, row, side)) {
      SetMarked(list, row.Of(side), true);
    }
  }
}

void MarkEveryDifferent(ProgramState& state, Side side) {
  DirList& list = state.List(side);
  for (const PairedRow& row : state.rows) {
    if (row.Of(side) != kNoEntry && state.comparison.IsDifference(row)) {
      SetMarked(list, row.Of(side), true);
    }
  }
}

void ClearEveryMark(ProgramState& state) {
  ClearMarks(state.left);
  ClearMarks(state.right);
  state.comparison.ForgetMarksLeftBehind();
}

namespace {

std::string SideText(const char* name, const DirList& list) {
  std::string text = std::string(name) + " " + std::to_string(list.markedCount);
  if (list.markedCount > 0) text += " (" + SizeText(list.markedBytes) + ")";
  return text;
}

}  // namespace

std::string MarksText(const ProgramState& state) {
  if (state.left.markedCount == 0 && state.right.markedCount == 0) return {};
  return "marked: " + SideText("left", state.left) + ", " + SideText("right", state.right);
}

}  // namespace sidewise
