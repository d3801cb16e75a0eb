#include "app/main_loop.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "app/commands.h"
#include "app/compare_keys.h"
#include "app/detail_line.h"
#include "app/difference_keys.h"
#include "app/difference_view.h"
#include "app/enter_pair.h"
#include "app/input.h"
#include "app/link_dump.h"
#include "app/many_commands.h"
#include "app/marks.h"
#include "fileops/entry_operations.h"
#include "help/help_screens.h"
#include "printing/print_command.h"
#include "screen/classic_area.h"
#include "screen/frame.h"
#include "screen/scrolling.h"
#include "screen/status_area.h"
#include "screen/view.h"
#include "ui/messages.h"
#include "ui/options_menu.h"

namespace sidewise {

namespace {

// The cells that lifting the bar blanks: the longest indicator, "Safety ON  ".
// Not one more: column 47 is the first of the right side's bytes free, which
// a free space of twelve digits fills.
constexpr int kSafetyCells = 11;

// What a handler of the dispatch table works on.
struct Loop {
  ProgramState& state;
  Platform& platform;
  Selection& selection;

  [[nodiscard]] Side BarSide() const { return state.layout.SideAt(selection.column); }
  [[nodiscard]] bool BarRowShown() const {
    return ShowsEntry(state, BarSide(), selection.row);
  }
  void SelectAtBarRow() { selection.slot = SlotAtRowOf(state, BarSide(), selection.row); }
};

void PaintTheBar(Loop& loop) { PaintBar(loop.state, loop.selection.column, loop.selection.row); }

// Gives the bar's 39 cells back their own look before the bar moves.
void LiftTheBar(Loop& loop) { LiftBar(loop.state, loop.selection.column, loop.selection.row); }

void SetBar(Loop& loop) {
  Selection& selection = loop.selection;
  selection.row = kFirstListRow;
  selection.column = kLeftColumn;
  selection.barOn = true;
  PaintTheBar(loop);
  selection.slot = SlotAtTop(loop.state, kLeftColumn);
  ShowSafety(loop.state);
}

void LiftBarForGood(Loop& loop) {
  Selection& selection = loop.selection;
  ProgramState& state = loop.state;
  selection.barOn = false;
  const bool shown = loop.BarRowShown();
  const Side side = loop.BarSide();
  const bool marked =
      shown && state.List(side)[state.rows[RowIndexAt(state, selection.row)].Of(side)].marked;
  const std::uint8_t attr = !shown  ? state.colours.listAttr
                            : marked ? state.colours.markedAttr
                                     : state.colours.normalAttr;
  const Layout& layout = state.layout;
  state.screen.PaintAttr(selection.column, selection.row, layout.columnWidth, attr);
  state.screen.MoveCursor(layout.safetyColumn, layout.safetyRow);
  state.screen.WriteText(std::string(kSafetyCells, ' '));
}

// Asks the Safety question when Safety is on; true when the command goes on.
bool Confirmed(Loop& loop, WarningKind kind) {
  return !loop.state.safety || AskWarning(loop.state, loop.platform, kind);
}

// Puts a text of its own on the detail row, kept until the next key.
void Say(Loop& loop, const std::string& text) {
  if (text.empty()) return;
  WriteDetailRow(loop.state, text);
  loop.state.detailSaid = text;
}

bool MarksOnBarSide(const Loop& loop) {
  return !MarkedSlots(loop.state.List(loop.BarSide())).empty();
}

// C and M (`ask`: the key, which asks with Safety on; else the options menu):
// the marked entries of the bar's side, a directory whole, or the entry.
void Transfer(Loop& loop, bool move, bool ask) {
  if (MarksOnBarSide(loop)) {
    Say(loop, TransferMany(loop.state, loop.platform, loop.selection, move, true, ask));
    return;
  }
  // A directory's box says what it holds, once the survey has counted it.
  if (DirectoryUnderBar(loop.state, loop.selection)) {
    Say(loop, TransferMany(loop.state, loop.platform, loop.selection, move, false, ask));
    return;
  }
  if (ask && !Confirmed(loop, move ? WarningKind::kMove : WarningKind::kCopy)) return;
  // Directories made on the way show once both sides are read again.
  const bool wayMissing = WayMissing(loop.state, loop.platform, loop.selection);
  if (move) {
    MoveCommand(loop.state, loop.platform, loop.selection.slot, loop.selection.row, loop.BarSide());
  } else {
    CopyCommand(loop.state, loop.platform, loop.selection.slot, loop.selection.row, loop.BarSide());
  }
  if (wayMissing) Say(loop, ReadPairAgain(loop.state, loop.platform, loop.selection));
}

void OnCopy(Loop& loop) { Transfer(loop, false, true); }
void OnMove(Loop& loop) { Transfer(loop, true, true); }

void OnDelete(Loop& loop) {
  if (MarksOnBarSide(loop)) {
    Say(loop, DeleteMarked(loop.state, loop.platform, loop.selection, true));
    return;
  }
  if (!Confirmed(loop, WarningKind::kDelete)) return;
  DeleteCommand(loop.state, loop.platform, loop.selection.slot, loop.selection.row, loop.BarSide());
}

void OnRename(Loop& loop) {
  if (!Confirmed(loop, WarningKind::kRename)) return;
  if (loop.BarRowShown()) {
    const DirList& list = loop.state.List(loop.BarSide());
    const bool directory = attr::IsDirectory(list[loop.selection.slot].attr);
    if (RenameCommand(loop.state, loop.platform, loop.selection.slot, loop.selection.row,
                      loop.BarSide()) &&
        directory && loop.state.comparison.TreeView()) {
      // The paths of everything below the directory changed with it.
      Say(loop, ReadPairAgain(loop.state, loop.platform, loop.selection));
    }
  } else {
    ShowError(loop.state, loop.platform, code::kNothingToRename);
  }
}

void OnEdit(Loop& loop) {
  EditCommand(loop.state, loop.platform, loop.selection.slot, loop.selection.row, loop.BarSide());
  loop.SelectAtBarRow();
  ShowCounts(loop.state, loop.platform);
}

void OnCompare(Loop& loop) {
  Say(loop, CompareRowPair(loop.state, loop.platform, loop.selection.row));
  PaintTheBar(loop);
}

void OnCompareAll(Loop& loop) {
  const std::string summary = CompareEveryPair(loop.state, loop.platform);
  if (loop.selection.barOn) PaintTheBar(loop);
  Say(loop, summary);
}

void OnView(Loop& loop) { SwitchDifferenceView(loop.state, loop.selection); }

void OnNextDifference(Loop& loop) { Say(loop, GoToDifference(loop.state, loop.selection, true)); }
void OnPreviousDifference(Loop& loop) {
  Say(loop, GoToDifference(loop.state, loop.selection, false));
}

void OnPrint(Loop& loop) { PrintCommand(loop.state, loop.platform); }
void OnDump(Loop& loop) { DumpLinks(loop.state, loop.platform); }
void OnHelp(Loop& loop) { HelpScreens(loop.state, loop.platform); }

void OnSafety(Loop& loop) {
  loop.state.safety = !loop.state.safety;
  ShowSafety(loop.state);
}

void OnSelect(Loop& loop) {
  if (loop.selection.barOn) {
    LiftBarForGood(loop);
  } else {
    SetBar(loop);
  }
}

void OnSideways(Loop& loop) {
  LiftTheBar(loop);
  loop.selection.column = loop.state.layout.ColumnOf(OtherSide(loop.BarSide()));
  loop.SelectAtBarRow();
  PaintTheBar(loop);
}

void OnUp(Loop& loop) {
  Selection& selection = loop.selection;
  if (!selection.barOn) {
    ScrollUp(loop.state);
    return;
  }
  LiftTheBar(loop);
  if (selection.row > kFirstListRow) {
    --selection.row;
    loop.SelectAtBarRow();
  } else {
    ScrollUp(loop.state);
    if (loop.BarRowShown()) loop.SelectAtBarRow();
  }
  PaintTheBar(loop);
}

void OnDown(Loop& loop) {
  Selection& selection = loop.selection;
  if (!selection.barOn) {
    ScrollDown(loop.state);
    return;
  }
  LiftTheBar(loop);
  if (selection.row < loop.state.layout.lastListRow) ++selection.row;
  else ScrollDown(loop.state);
  if (loop.BarRowShown()) loop.SelectAtBarRow();
  PaintTheBar(loop);
}

void Page(Loop& loop, bool down) {
  PageView(loop.state, down);
  if (loop.selection.barOn) {
    PaintTheBar(loop);
    loop.SelectAtBarRow();
  }
}

void OnPageUp(Loop& loop) { Page(loop, false); }
void OnPageDown(Loop& loop) { Page(loop, true); }

// Home and End: the first or the last page, and the bar to its first row or
// to the last row of the lists.
void ToEnd(Loop& loop, bool last) {
  ProgramState& state = loop.state;
  Selection& selection = loop.selection;
  if (selection.barOn) LiftTheBar(loop);
  if (last) {
    PageToLast(state);
  } else {
    PageToFirst(state);
  }
  if (!selection.barOn) return;
  selection.row = kFirstListRow;
  if (last && state.rows.size() > state.view.first) {
    const auto shown = static_cast<int>(state.rows.size() - state.view.first);
    selection.row = kFirstListRow + std::min(shown, state.layout.ListRows()) - 1;
  }
  PaintTheBar(loop);
  loop.SelectAtBarRow();
}

void OnHome(Loop& loop) { ToEnd(loop, false); }
void OnEnd(Loop& loop) { ToEnd(loop, true); }

// The options menu's items: the commands of their keys, copy and move without
// the question their keys ask; the counts shown afterwards but for rename.
void MenuDelete(Loop& loop) {
  OnDelete(loop);
  ShowCounts(loop.state, loop.platform);
}
void MenuCopy(Loop& loop) {
  Transfer(loop, false, false);
  ShowCounts(loop.state, loop.platform);
}
void MenuMove(Loop& loop) {
  Transfer(loop, true, false);
  ShowCounts(loop.state, loop.platform);
}

struct MenuAction {
  MenuItem item;
  void (*action)(Loop&);
};

constexpr std::array<MenuAction, 5> kMenuActions{{
    {MenuItem::kDelete, MenuDelete},
    {MenuItem::kEdit, OnEdit},
    {MenuItem::kCopy, MenuCopy},
    {MenuItem::kMove, MenuMove},
    {MenuItem::kRename, OnRename},
}};

// Enter: the options menu over the bar's entry; ">" in it prints the link dump.
void OnEnter(Loop& loop) {
  OptionsMenu menu(loop.state, loop.platform);
  for (;;) {
    const MenuRequest request = menu.Next();
    if (request == MenuRequest::kDumpLinks) {
      WholeScreen whole(loop.state.screen);
      DumpLinks(loop.state, loop.platform);
      continue;
    }
    if (request == MenuRequest::kClose) return;
    WholeScreen whole(loop.state.screen);
    for (const MenuAction& row : kMenuActions) {
      if (row.item == menu.Chosen()) row.action(loop);
    }
    return;
  }
}

// Space, "+" and "-": the marks of the bar's entry, of every newer entry of
// its side, of none.
void OnMark(Loop& loop) {
  ToggleMark(loop.state, loop.BarSide(), loop.selection.row);
  OnDown(loop);
}
void OnMarkNewer(Loop& loop) {
  MarkEveryNewer(loop.state, loop.BarSide());
  PaintTheBar(loop);
}
void OnClearMarks(Loop& loop) {
  ClearEveryMark(loop.state);
  if (loop.selection.barOn) PaintTheBar(loop);
}

void OnEnterPair(Loop& loop) { Say(loop, EnterPair(loop.state, loop.platform, loop.selection)); }
void OnLeavePair(Loop& loop) { Say(loop, LeavePair(loop.state, loop.platform, loop.selection)); }
void OnReadAgain(Loop& loop) {
  Say(loop, ReadPairAgain(loop.state, loop.platform, loop.selection));
}
void OnTreeView(Loop& loop) {
  Say(loop, SwitchTreeView(loop.state, loop.platform, loop.selection));
}

// One row of the dispatch table: the key codes, whether the bar must be shown
// for the key to act, and the action.
struct Binding {
  std::array<int, 3> keys;
  bool needsBar;
  void (*action)(Loop&);
};

constexpr std::array<Binding, 30> kBindings{{
    {{key::kEnter, 0, 0}, true, OnEnter},
    {{'C', 'c', 0}, true, OnCopy},
    {{'D', 'd', 0}, true, OnDelete},
    {{'E', 'e', 0}, true, OnEdit},
    {{'M', 'm', 0}, true, OnMove},
    {{'P', 'p', key::kDel}, false, OnPrint},
    {{'Q', 'q', 0}, false, OnDump},
    {{'R', 'r', 0}, true, OnRename},
    {{'S', 's', 0}, true, OnSafety},
    {{key::kF1, 0, 0}, false, OnHelp},
    {{key::kF5, key::kIns, 0}, false, OnSelect},
    {{key::kLeft, key::kRight, 0}, true, OnSideways},
    {{key::kUp, 0, 0}, false, OnUp},
    {{key::kDown, 0, 0}, false, OnDown},
    {{key::kPgUp, 0, 0}, false, OnPageUp},
    {{key::kPgDn, 0, 0}, false, OnPageDown},
    {{key::kHome, 0, 0}, false, OnHome},
    {{key::kEnd, 0, 0}, false, OnEnd},
    {{'=', 0, 0}, true, OnCompare},
    {{'A', 'a', 0}, false, OnCompareAll},
    {{'V', 'v', 0}, false, OnView},
    {{'N', 'n', 0}, false, OnNextDifference},
    {{'B', 'b', 0}, false, OnPreviousDifference},
    {{key::kCtrlPgDn, 'O', 'o'}, true, OnEnterPair},
    {{key::kCtrlPgUp, key::kBackspace, 0}, false, OnLeavePair},
    {{key::kCtrlR, 0, 0}, false, OnReadAgain},
    {{' ', 0, 0}, true, OnMark},
    {{'+', 0, 0}, true, OnMarkNewer},
    {{'-', 0, 0}, false, OnClearMarks},
    {{'T', 't', 0}, false, OnTreeView},
}};

void Dispatch(Loop& loop, int keyCode) {
  for (const Binding& binding : kBindings) {
    for (const int k : binding.keys) {
      if (k == 0 || k != keyCode) continue;
      if (!binding.needsBar || loop.selection.barOn) binding.action(loop);
      return;
    }
  }
}

}  // namespace

void ShowSafety(ProgramState& state) {
  const Layout& layout = state.layout;
  state.screen.MoveCursor(layout.safetyColumn, layout.safetyRow);
  if (state.safety) {
    state.screen.WriteText("Safety ON  ");
    state.screen.PaintAttr(layout.safetyColumn, layout.safetyRow, 9, state.colours.safetyOnAttr);
  } else {
    state.screen.WriteText("Safety OFF");
    state.screen.PaintAttr(layout.safetyColumn, layout.safetyRow, 10, state.colours.errorAttr);
  }
}

void RunOptionsMenu(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  Selection selection{true, row, state.layout.ColumnOf(side), slot};
  Loop loop{state, platform, selection};
  OnEnter(loop);
  slot = selection.slot;
}

void HandleKey(ProgramState& state, Platform& platform, Selection& selection, int keyCode) {
  Loop loop{state, platform, selection};
  state.detailSaid.clear();
  Dispatch(loop, keyCode);
  FollowDifferences(state, selection);
  if (state.detailSaid.empty()) ShowDetail(state, selection);
}

std::vector<int> BoundKeyCodes() {
  std::vector<int> codes{key::kEsc};
  for (const Binding& binding : kBindings) {
    for (const int k : binding.keys) {
      if (k != 0) codes.push_back(k);
    }
  }
  return codes;
}

void FollowScreenSize(ProgramState& state, Platform& platform, Selection& selection) {
  const ScreenSize size = platform.display.Size();
  if (size.columns == state.layout.columns && size.rows == state.layout.rows &&
      platform.display.GridSize() == size) {
    return;
  }
  const Side barSide = state.layout.SideAt(selection.column);
  const std::size_t barRow = RowIndexAt(state, selection.row);
  platform.display.ResizeGrid(size);
  state.layout = LayoutFor(size.columns, size.rows);
  const auto rows = static_cast<std::size_t>(state.layout.ListRows());
  // A taller screen at the end of the list shows the rows above, not blanks below.
  const std::size_t lastPageFirst = state.rows.size() > rows ? state.rows.size() - rows : 0;
  state.view.first = std::min(state.view.first, lastPageFirst);
  if (selection.barOn && barRow >= state.view.first + rows) state.view.first = barRow - rows + 1;
  selection.row = kFirstListRow + static_cast<int>(std::min(barRow - state.view.first, rows - 1));
  selection.column = state.layout.ColumnOf(barSide);

  state.hoverState = 0;
  if (state.mousePresent) SetPointerRanges(state, platform);
  DrawFrame(state);
  DrawList(state);
  ShowCounts(state, platform);
  if (selection.barOn) {
    PaintBar(state, selection.column, selection.row);
    ShowSafety(state);
  }
  // What the last key said stays until the next key.
  if (state.detailSaid.empty()) {
    ShowDetail(state, selection);
  } else {
    WriteDetailRow(state, state.detailSaid);
  }
}

void MainLoop(ProgramState& state, Platform& platform) {
  Selection selection;
  for (;;) {
    FollowScreenSize(state, platform, selection);
    // Esc ends the program even while the terminal is too small to show it.
    platform.events.LetEscThroughWhileHidden(true);
    const int keyCode = state.mousePresent ? WaitForInput(state, platform, selection)
                                           : ReadKeyCode(platform);
    platform.events.LetEscThroughWhileHidden(false);
    // Ending the program cannot be undone: not for an Esc that was only the
    // start of another key, whose sequence a slow line split.
    if (keyCode == key::kEsc) {
      if (platform.events.EscStandsAlone()) return;
      continue;
    }
    // A new size is laid out at the top of the loop.
    if (keyCode == key::kResized) continue;
    HandleKey(state, platform, selection, keyCode);
  }
}

}  // namespace sidewise
