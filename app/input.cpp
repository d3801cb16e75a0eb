#include "app/input.h"

#include <utility>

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
  return {pointer.x / 8 + 1, pointer.y / 8 + 1, (pointer.buttons & 1) != 0};
}

bool OnListRow(int row) { return row >= kFirstListRow && row <= kLastListRow; }

// True over the list rows of either column; the divider (columns 40 and 41) is neither.
bool InListArea(const PointerCell& cell) {
  const bool leftColumn = cell.column >= 1 && cell.column <= 39;
  const bool rightColumn = cell.column >= kRightColumn && cell.column <= 80;
  return OnListRow(cell.row) && (leftColumn || rightColumn);
}

const MouseLabel* LabelNumbered(int number) {
  for (const MouseLabel& label : kMouseLabels) {
    if (label.number == number) return &label;
  }
  return nullptr;
}

int LabelWidth(const MouseLabel& label) { return label.lastColumn - label.firstColumn + 1; }

constexpr int kLastCommandCharacter = 127;

}  // namespace

int MapExtendedKey(int secondCode) {
  static constexpr std::array<std::pair<int, int>, 10> kMapped{{
      {scan::kF1, key::kF1},
      {scan::kF5, key::kF5},
      {scan::kDel, key::kDel},
      {scan::kIns, key::kIns},
      {scan::kLeft, key::kLeft},
      {scan::kRight, key::kRight},
      {scan::kUp, key::kUp},
      {scan::kDown, key::kDown},
      {scan::kPgUp, key::kPgUp},
      {scan::kPgDn, key::kPgDn},
  }};
  for (const auto& [second, code] : kMapped) {
    if (second == secondCode) return code;
  }
  // Its second code could be a letter's (F10 is 68, "D"): no key of its own.
  return key::kNothing;
}

int ReadKeyCode(Platform& platform) {
  const int raw = platform.keyboard.ReadRawKey();
  if (raw == 0) return MapExtendedKey(platform.keyboard.ReadRawKey());
  // A typed character above 127 shares its code with a mapped key ("ü" is 129,
  // F1's code): it is no command.
  if (raw > kLastCommandCharacter) return key::kNothing;
  return raw;
}

const MouseLabel* LabelAt(int column, int row) {
  for (const MouseLabel& label : kMouseLabels) {
    if (row == label.row && column >= label.firstColumn && column <= label.lastColumn) {
      return &label;
    }
  }
  return nullptr;
}

void SetUpMouse(ProgramState& state, Platform& platform) {
  state.mousePresent = false;
  if (state.settings.noMouse || !platform.mouse.DriverPresent()) return;
  const int buttons = platform.mouse.Reset();
  state.screen.lastStatus = buttons > 0 ? 0 : 1;
  if (buttons <= 0) return;
  state.mousePresent = true;
  platform.mouse.SetXRange(1, 639);
  platform.mouse.SetYRange(1, 199);
  platform.mouse.SetTextPointer(7, 8);
}

void UpdateHover(ProgramState& state, Platform& platform) {
  const PointerCell cell = CellOfPointer(platform);
  const MouseLabel* under = LabelAt(cell.column, cell.row);
  if (state.hoverState != 0 && (under == nullptr || under->number != state.hoverState)) {
    const MouseLabel* lit = LabelNumbered(state.hoverState);
    state.hoverState = 0;
    if (lit != nullptr) {
      platform.mouse.HidePointer();
      state.screen.PaintAttr(lit->firstColumn, lit->row, LabelWidth(*lit),
                             state.colours.normalAttr);
      platform.mouse.ShowPointer();
    }
  }
  if (under != nullptr) {
    platform.mouse.HidePointer();
    if (state.hoverState != under->number) {
      state.screen.PaintAttr(under->firstColumn, under->row, LabelWidth(*under),
                             state.colours.barAttr);
      state.hoverState = under->number;
    }
    platform.mouse.ShowPointer();
  }
}

int RowOfPointer(Platform& platform, int row) {
  const int pointerRow = CellOfPointer(platform).row;
  return OnListRow(pointerRow) ? pointerRow : row;
}

void FollowPointer(ProgramState& state, Platform& platform, int& row, int& column, Slot& slot) {
  const PointerCell cell = CellOfPointer(platform);
  if (!InListArea(cell)) return;
  const int newColumn = cell.column <= 39 ? kLeftColumn : kRightColumn;
  const int newRow = RowOfPointer(platform, row);
  if (newRow == row && newColumn == column) return;
  platform.mouse.HidePointer();
  LiftBar(state, column, row);
  platform.mouse.ShowPointer();
  row = newRow;
  column = newColumn;
  slot = SlotAtRowOf(state, SideOfColumn(column), row);
  platform.mouse.HidePointer();
  PaintBar(state, column, row);
  platform.mouse.ShowPointer();
}

int WaitForInput(ProgramState& state, Platform& platform, Selection& selection) {
  // A click made before the wait does not count.
  (void)platform.mouse.LeftReleases();
  platform.mouse.ShowPointer();
  bool clicked = false;
  for (;;) {
    // Asking for a key first also reads the terminal's pending mouse reports,
    // so that every pass sees the pointer and the button as they are now; a
    // held button would otherwise repeat without ever seeing its release.
    const bool keyWaiting = platform.keyboard.KeyWaiting();
    UpdateHover(state, platform);
    // A terminal keeps the last position it reported, even after the pointer
    // has left the window: a pointer at rest must not pull back a bar that the
    // keys have moved, so the bar follows only a pointer that moved.
    const PointerCell cell = CellOfPointer(platform);
    const bool moved = cell.column != state.pointerColumn || cell.row != state.pointerRow;
    state.pointerColumn = cell.column;
    state.pointerRow = cell.row;
    if (selection.barOn && moved) {
      FollowPointer(state, platform, selection.row, selection.column, selection.slot);
    }
    if (platform.mouse.LeftReleases() > 0) {
      clicked = true;
      break;
    }
    // Holding the button on a SCROLL label repeats.
    const bool onScroll = state.hoverState == 1 || state.hoverState == 2;
    if (onScroll && CellOfPointer(platform).leftHeld) {
      clicked = true;
      break;
    }
    if (keyWaiting) break;
  }
  platform.mouse.HidePointer();
  if (!clicked) return ReadKeyCode(platform);

  if (InListArea(CellOfPointer(platform))) {
    Pause(platform, kListClickPauseMs);
    return key::kEnter;
  }
  const MouseLabel* lit = LabelNumbered(state.hoverState);
  if (lit == nullptr) return key::kNothing;
  if (!lit->pauseOnlyWithBar || selection.barOn) Pause(platform, lit->pauseMs);
  return lit->keyCode;
}

}  // namespace sidewise
