#include "app/difference_view.h"

#include <algorithm>
#include <string>

#include "app/main_loop.h"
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

Anchor AnchorOf(const ProgramState& state) {
  Anchor anchor;
  anchor.side = state.view.side;
  anchor.screenRow = state.view.barOn ? BarRow(state) : kFirstListRow;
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
// anchor's screen row where the rows allow, the bar on it.
void Restore(ProgramState& state, const Anchor& anchor) {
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
  if (state.view.barOn) Reveal(state, index);
}

}  // namespace

void SwitchDifferenceView(ProgramState& state) {
  const Anchor anchor = AnchorOf(state);
  state.comparison.SetOnlyDifferences(!state.comparison.OnlyDifferences());
  Restore(state, anchor);
}

void FollowDifferences(ProgramState& state) {
  if (!state.comparison.Subset()) {
    // The rows that differ stay known for the next switch.
    state.comparison.FollowChanges();
    return;
  }
  const Anchor anchor = AnchorOf(state);
  if (state.comparison.FollowChanges()) Restore(state, anchor);
}

}  // namespace sidewise
