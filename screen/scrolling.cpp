/*
 * Moves the list window by changing state.view.first and redrawing the page with DrawList.
 * RowsBelow limits the moves down and `first` itself the moves up, so no move passes either end.
 */
#include "screen/scrolling.h"

#include <algorithm>

#include "screen/view.h"

namespace sidewise {

namespace {

// The rows after the page shown.
std::size_t RowsBelow(const ProgramState& state) {
  const std::size_t end = state.view.first + static_cast<std::size_t>(state.layout.ListRows());
  // The comparison guards the unsigned subtraction: 5 rows with an end of 20 give 0 instead of
  // wrapping to a huge count.
  return state.rows.size() > end ? state.rows.size() - end : 0;
}

}  // namespace

bool ScrollUp(ProgramState& state) {
  if (state.view.first == 0) return false;
  state.view.first -= 1;
  DrawList(state);
  return true;
}

bool ScrollDown(ProgramState& state) {
  if (RowsBelow(state) == 0) return false;
  state.view.first += 1;
  DrawList(state);
  return true;
}

void PageView(ProgramState& state, bool down) {
  const auto page = static_cast<std::size_t>(state.layout.ListRows());
  if (down) {
    state.view.first += std::min(page, RowsBelow(state));
  } else {
    state.view.first -= std::min(page, state.view.first);
  }
  DrawList(state);
}

void PageToFirst(ProgramState& state) {
  state.view.first = 0;
  DrawList(state);
}

void PageToLast(ProgramState& state) {
  state.view.first += RowsBelow(state);
  DrawList(state);
}

}  // namespace sidewise
