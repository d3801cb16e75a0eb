#include "app/difference_view.h"

#include <algorithm>
#include <string>

#include "app/main_loop.h"
#include "screen/frame.h"
#include "screen/view.h"

namespace sidewise {

namespace {

// What the bar (or the first row shown, with the bar off) stands on: its
// side's entry and the row's name, and its screen row.
struct Anchor {
  Side side = Side::kLeft;
  Slot slot = kNoEntry;
  std::string name;
  int screenRow = kFirstListRow;
};

Anchor AnchorOf(const ProgramState& state, const Selection& selection) {
  Anchor anchor;
  anchor.side = state.layout.SideAt(selection.column);
  anchor.screenRow = selection.barOn ? selection.row : kFirstListRow;
  const std::size_t index = RowIndexAt(state, anchor.screenRow);
  if (index < state.rows.size()) {
    anchor.slot = state.rows[index].Of(anchor.side);
    anchor.name = NameOfRow(state.left, state.right, state.rows[index]);
  } else if (!state.rows.empty()) {
    anchor.name = NameOfRow(state.left, state.right, state.rows.back());
  }
  return anchor;
}

// Puts the anchor's row (its entry's, else the nearest by name) on the
// anchor's screen row where the rows allow, and redraws the list and the bar.
void Restore(ProgramState& state, Selection& selection, const Anchor& anchor) {
  const PairedRows& rows = state.rows;
  std::size_t index = rows.size();
  if (anchor.slot != kNoEntry) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const PairedRow& row) {
      return row.Of(anchor.side) == anchor.slot;
    });
    index = static_cast<std::size_t>(found - rows.begin());
  }
  if (index == rows.size()) index = RowAtOrAfter(rows, state.left, state.right, anchor.name);
  if (index >= rows.size()) index = rows.empty() ? 0 : rows.size() - 1;
  const auto above = static_cast<std::size_t>(anchor.screenRow - kFirstListRow);
  state.view.first = index >= above ? index - above : 0;
  DrawList(state);
  DrawHelpLabel(state);
  if (!selection.barOn) return;
  selection.row = kFirstListRow + static_cast<int>(index - state.view.first);
  PaintBar(state, selection.column, selection.row);
  selection.slot = SlotAtRowOf(state, anchor.side, selection.row);
}

}  // namespace

void SwitchDifferenceView(ProgramState& state, Selection& selection) {
  const Anchor anchor = AnchorOf(state, selection);
  state.comparison.SetOnlyDifferences(!state.comparison.OnlyDifferences());
  Restore(state, selection, anchor);
}

void FollowDifferences(ProgramState& state, Selection& selection) {
  if (!state.comparison.OnlyDifferences()) {
    // The rows that differ stay known for the next switch.
    state.comparison.FollowChanges();
    return;
  }
  const Anchor anchor = AnchorOf(state, selection);
  const std::size_t all = state.comparison.AllRows();
  if (state.comparison.FollowChanges()) {
    Restore(state, selection, anchor);
  } else if (state.comparison.AllRows() != all) {
    DrawHelpLabel(state);
  }
}

}  // namespace sidewise
