/*
 * Waits on the event stream and gives back one event at a time, turning clicks into the keys of
 * the labels or of the list. For a mouse event WaitForInput calls UpdateHover and, with the bar on
 * and the pointer moved, FollowPointer; the label left lit in view.hoverState then decides what a
 * click outside the lists means. The pointer is hidden around each painting and shown again after
 * it. SetUpMouse comes first, as the main loop waits here only when mousePresent is set.
 */
#include "app/input.h"

#include <algorithm>
#include <utility>

#include "platform/event_reader.h"
#include "screen/view.h"

namespace sidewise {

namespace {

// The cell under the pointer, 1-based.
struct PointerCell {
  int column;
  int row;
  bool leftHeld;
};

PointerCell CellOfPointer(Platform& platform) {
  const PointerState pointer = platform.mouse.State();
  return {pointer.column, pointer.row, (pointer.buttons & 1) != 0};
}

// True over the list rows of either column; the divider is neither.
bool InListArea(const Layout& layout, const PointerCell& cell) {
  return layout.OnListRow(cell.row) && layout.ListColumnAt(cell.column) != 0;
}

const LabelAction* ActionOf(int number) {
  for (const LabelAction& action : kLabelActions) {
    if (action.number == number) return &action;
  }
  return nullptr;
}

// Both ends count: a text from column 5 to column 12 is 8 cells wide.
int LabelWidth(const LabelPlace& label) { return label.LastText() - label.FirstText() + 1; }

}  // namespace

void SetUpMouse(ProgramState& state, Platform& platform) {
  state.mousePresent = false;
  if (state.settings.noMouse || !platform.mouse.DriverPresent()) return;
  const int buttons = platform.mouse.Reset();
  state.screen.lastStatus = buttons > 0 ? 0 : 1;
  if (buttons <= 0) return;
  state.mousePresent = true;
  SetPointerRanges(state, platform);
}

void SetPointerRanges(ProgramState& state, Platform& platform) {
  platform.mouse.SetXRange(1, state.layout.columns);
  platform.mouse.SetYRange(1, state.layout.rows);
}

void UpdateHover(ProgramState& state, Platform& platform) {
  const PointerCell cell = CellOfPointer(platform);
  const LabelPlace* under = state.layout.LabelAt(cell.column, cell.row);
  if (state.view.hoverState != 0 && (under == nullptr || under->number != state.view.hoverState)) {
    const LabelPlace* lit = state.layout.LabelNumbered(state.view.hoverState);
    // Cleared even when the present layout has no label of that number, so that an old number
    // cannot give a key later.
    state.view.hoverState = 0;
    if (lit != nullptr) {
      platform.mouse.HidePointer();
      state.screen.PaintAttr(lit->FirstText(), lit->row, LabelWidth(*lit),
                             state.colours.normalAttr);
      platform.mouse.ShowPointer();
    }
  }
  if (under != nullptr) {
    platform.mouse.HidePointer();
    if (state.view.hoverState != under->number) {
      state.screen.PaintAttr(under->FirstText(), under->row, LabelWidth(*under),
                             state.colours.barAttr);
      state.view.hoverState = under->number;
    }
    platform.mouse.ShowPointer();
  }
}

int RowOfPointer(const Layout& layout, Platform& platform, int row) {
  const int pointerRow = CellOfPointer(platform).row;
  return layout.OnListRow(pointerRow) ? pointerRow : row;
}

void FollowPointer(ProgramState& state, Platform& platform) {
  const PointerCell cell = CellOfPointer(platform);
  const Layout& layout = state.layout;
  if (!InListArea(layout, cell)) return;
  const Side side = layout.SideAt(layout.ListColumnAt(cell.column));
  const int row = RowOfPointer(layout, platform, BarRow(state));
  // A move within the same row and column needs no drawing.
  if (row == BarRow(state) && side == state.view.side) return;
  state.view.cursor = RowIndexAt(state, row);
  state.view.side = side;
  platform.mouse.HidePointer();
  DrawListAndBar(state);
  platform.mouse.ShowPointer();
}

void ScrollByWheel(ProgramState& state, int rows) {
  ViewState& view = state.view;
  const auto page = static_cast<std::size_t>(state.layout.ListRows());
  const std::size_t lastFirst = state.rows.size() > page ? state.rows.size() - page : 0;
  const std::size_t up = rows < 0 ? std::min(view.first, static_cast<std::size_t>(-rows)) : 0;
  const std::size_t down = rows > 0 ? static_cast<std::size_t>(rows) : 0;
  // With 50 rows and a page of 20, lastFirst is 30: 5 down from 28 stops at 30, and 5 up from 2
  // stops at 0, as `up` is cut to 2. The max keeps a turn down from pulling back a window that
  // already starts after lastFirst.
  view.first = std::max(view.first, std::min(lastFirst, view.first + down)) - up;
  if (view.barOn) view.cursor = std::clamp(view.cursor, view.first, view.first + page - 1);
}

InputEvent WaitForInput(ProgramState& state, Platform& platform) {
  platform.mouse.ShowPointer();
  // A click made before the wait does not count.
  EventReader reader(platform.events);
  for (;;) {
    // Holding the button on a SCROLL label repeats, once the events that came
    // meanwhile have been read and no release comes within a short wait.
    const bool onScroll = state.view.hoverState == 1 || state.view.hoverState == 2;
    const bool holding = reader.CaughtUp() && onScroll && CellOfPointer(platform).leftHeld;
    const InputEvent event = reader.Next(holding ? kScrollRepeatWaitMs : kWaitForever);
    if (event.kind == EventKind::kTimeout) {
      // One call gives one key; a held label repeats because the main loop calls again, with the
      // bar on about every 110 ms (10 of wait, 100 of pause), drawing aside.
      if (holding) break;
      continue;
    }
    if (event.kind != EventKind::kMouse) {
      platform.mouse.HidePointer();
      return event;
    }
    // Done before the release is looked at, so that a click counts for the label under the pointer
    // now, not for one lit earlier.
    UpdateHover(state, platform);
    // A terminal keeps the last position it reported, even after the pointer
    // has left the window: a pointer at rest must not pull back a bar that the
    // keys have moved, so the bar follows only a pointer that moved.
    const PointerCell cell = CellOfPointer(platform);
    const bool moved = cell.column != state.pointerColumn || cell.row != state.pointerRow;
    // Stored with the bar off too, so that a bar turned on later does not jump to a pointer that
    // has stayed where it was.
    state.pointerColumn = cell.column;
    state.pointerRow = cell.row;
    if (state.view.barOn && moved) FollowPointer(state, platform);
    if (event.action == MouseAction::kRelease) break;
  }
  platform.mouse.HidePointer();

  // The list area gives Enter with the bar off too; Dispatch then drops it, as that key's row
  // needs the bar.
  if (InListArea(state.layout, CellOfPointer(platform))) {
    Pause(platform, kListClickPauseMs);
    return InputEvent::Key(KeyName::kEnter);
  }
  const LabelAction* lit = ActionOf(state.view.hoverState);
  if (lit == nullptr) return InputEvent::Timeout();
  if (!lit->pauseOnlyWithBar || state.view.barOn) Pause(platform, lit->pauseMs);
  return lit->key;
}

}  // namespace sidewise
