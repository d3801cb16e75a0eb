#include "app/difference_keys.h"

#include <algorithm>

#include "app/main_loop.h"
#include "screen/view.h"

namespace sidewise {

std::optional<std::size_t> DifferingRowFrom(const ProgramState& state, std::size_t begin,
                                            bool forward) {
  const PairedRows& rows = state.rows;
  if (rows.empty()) return std::nullopt;
  if (forward) {
    for (std::size_t k = begin; k < rows.size(); ++k) {
      if (state.comparison.IsDifference(rows[k])) return k;
    }
    return std::nullopt;
  }
  for (std::size_t k = std::min(begin, rows.size() - 1) + 1; k-- > 0;) {
    if (state.comparison.IsDifference(rows[k])) return k;
  }
  return std::nullopt;
}

std::string GoToDifference(ProgramState& state, Selection& selection, bool forward) {
  // With the bar on the search starts beside its row; with the bar off it
  // takes in the first row shown (forward) or the last (backward).
  const auto shown = static_cast<std::size_t>(state.layout.ListRows());
  std::optional<std::size_t> target;
  if (selection.barOn) {
    const std::size_t index = RowIndexAt(state, selection.row);
    if (forward) target = DifferingRowFrom(state, index + 1, true);
    else if (index > 0) target = DifferingRowFrom(state, index - 1, false);
  } else {
    target = forward ? DifferingRowFrom(state, state.view.first, true)
                     : DifferingRowFrom(state, state.view.first + shown - 1, false);
  }
  if (!target) return "no more differences";

  if (selection.barOn) LiftBar(state, selection.column, selection.row);
  const std::size_t index = *target;
  if (index < state.view.first || index >= state.view.first + shown) {
    state.view.first = index < state.view.first ? index : index - shown + 1;
    DrawList(state);
  }
  selection.row = kFirstListRow + static_cast<int>(index - state.view.first);
  if (!selection.barOn) selection.column = kLeftColumn;
  selection.barOn = true;
  PaintBar(state, selection.column, selection.row);
  selection.slot = SlotAtRowOf(state, state.layout.SideAt(selection.column), selection.row);
  ShowSafety(state);
  return {};
}

}  // namespace sidewise
