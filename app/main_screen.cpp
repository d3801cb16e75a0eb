/*
 * Paints the main screen from the program state, back to front: the kept frame, the colour of the
 * lit label, the list with the bar, the counts, the Safety indicator and the detail row. A text
 * waiting in view.detail takes the place of what ShowDetail would write.
 */
#include "app/main_screen.h"

#include "app/detail_line.h"
#include "screen/frame.h"
#include "screen/status_area.h"
#include "screen/view.h"

namespace sidewise {

void ShowSafety(ProgramState& state) {
  const Layout& layout = state.layout;
  state.screen.MoveCursor(layout.safetyColumn, layout.safetyRow);
  if (state.safety) {
    // The trailing blanks wipe the last F left by "Safety OFF"; only the nine cells of the words
    // are coloured.
    state.screen.WriteText("Safety ON  ");
    state.screen.PaintAttr(layout.safetyColumn, layout.safetyRow, 9, state.colours.safetyOnAttr);
  } else {
    state.screen.WriteText("Safety OFF");
    state.screen.PaintAttr(layout.safetyColumn, layout.safetyRow, 10, state.colours.errorAttr);
  }
}

void RenderMainScreen(ProgramState& state) {
  DrawKeptFrame(state);
  if (const LabelPlace* lit = state.layout.LabelNumbered(state.view.hoverState); lit != nullptr) {
    state.screen.PaintAttr(lit->FirstText(), lit->row, lit->LastText() - lit->FirstText() + 1,
                           state.colours.barAttr);
  }
  DrawListAndBar(state);
  DrawCounts(state);
  // The indicator shows with the bar: the keys that act on the bar's entry ask with Safety on.
  if (state.view.barOn) ShowSafety(state);
  if (state.view.detail.empty()) {
    ShowDetail(state);
  } else {
    WriteDetailRow(state, state.view.detail);
  }
}

}  // namespace sidewise
