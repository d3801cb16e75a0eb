#include "app/start_up.h"

#include "app/acquire_paths.h"
#include "app/detail_line.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/read_sides.h"
#include "screen/frame.h"
#include "screen/status_area.h"
#include "screen/view.h"

namespace sidewise {

namespace {

void ExitSequence(ProgramState& state, Platform& platform) {
  state.screen.SetTextColours(7, 0);
  state.screen.ClearScreen();
  platform.display.Flush();
}

}  // namespace

int RunProgram(ProgramState& state, Platform& platform, const std::vector<std::string>& paths) {
  state.colours = SchemeFor(platform.display.Monochrome(), state.settings.theme);
  // The screen's size at start: the grid and the layout follow it.
  const ScreenSize size = platform.display.Size();
  platform.display.ResizeGrid(size);
  state.layout = LayoutFor(size.columns, size.rows);
  if (!state.settings.noMouse) SetUpMouse(state, platform);
  state.view.hoverState = 0;
  state.comparison.ClearRows();
  state.view = ViewState{};
  state.safety = state.settings.safetyAtStart;
  state.startError = 0;
  state.comparison.SetTreeView(state.settings.startInTree);
  state.comparison.SetExcludes(ExcludePatterns(state.settings.exclude));
  ClearList(state.left);
  ClearList(state.right);

  // Both sides are read while the title shows.
  SideReads reads;
  AcquirePaths(state, platform, paths,
               [&] {
                 reads.Start(platform.files, state.left.path, state.right.path,
                             state.comparison.TreeView(), state.comparison.Excludes());
               });
  if (state.startError == 0) ReadSides(state, platform, reads);
  if (state.startError == 0) {
    state.comparison.Pair();
    ShowCounts(state, platform);
    // Until the first key: what the reading of the trees left.
    state.view.detail = state.settings.startInTree && !state.comparison.TreeView()
                            ? "Reading stopped: the directories are shown"
                            : UnreadText(state);
    RenderMainScreen(state);
    MainLoop(state, platform);
  }
  ExitSequence(state, platform);
  // A start that compared nothing is a failure, whatever message it showed.
  return state.startError == 0 ? 0 : 1;
}

}  // namespace sidewise
