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

std::string GoToDifference(ProgramState& state, bool forward) {
  // With the bar on the search starts beside its row; with the bar off it
  // takes in the first row shown (forward) or the last (backward).
  ViewState& view = state.view;
  const auto shown = static_cast<std::size_t>(state.layout.ListRows());
  std::optional<std::size_t> target;
  if (view.barOn) {
    if (forward) target = DifferingRowFrom(state, view.cursor + 1, true);
    else if (view.cursor > 0) target = DifferingRowFrom(state, view.cursor - 1, false);
  } else {
    target = forward ? DifferingRowFrom(state, view.first, true)
                     : DifferingRowFrom(state, view.first + shown - 1, false);
  }
  if (!target) return "no more differences";
  if (!view.barOn) view.side = Side::kLeft;
  view.barOn = true;
  Reveal(state, *target);
  return {};
}

}  // namespace sidewise
