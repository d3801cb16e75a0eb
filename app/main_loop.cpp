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
#include "platform/event_reader.h"
#include "printing/print_command.h"
#include "screen/classic_area.h"
#include "screen/frame.h"
#include "screen/scrolling.h"
#include "screen/status_area.h"
#include "screen/view.h"
#include "ui/messages.h"
#include "ui/options_menu.h"

namespace sidewise {

// What a handler of the main keymap works on.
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

namespace {

// The cells that lifting the bar blanks: the longest indicator, "Safety ON  ".
// Not one more: column 47 is the first of the right side's bytes free, which
// a free space of twelve digits fills.
constexpr int kSafetyCells = 11;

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
void OnHelp(Loop& loop) {
  HelpScreens(loop.state, loop.platform, LaterHelpEntries(MainKeymap()));
}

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

using Key = KeyRow<MainAction>;
using enum KeyName;
constexpr bool kNeedsBar = true;
constexpr bool kAnyTime = false;

// The keys of the main screen, one row each; letters in either case. A row's
// text shows on the help pages after the fixed three when those do not name its key.
constexpr std::array kMainKeymap{
    Key{Chord::Named(kEnter), {OnEnter, kNeedsBar}, "Pop Up Options Menu For The Entry"},
    Key{Chord::Char('C'), {OnCopy, kNeedsBar}, "Copy The Entry To The Other Directory"},
    Key{Chord::Char('D'), {OnDelete, kNeedsBar}, "Delete The Entry"},
    Key{Chord::Char('E'), {OnEdit, kNeedsBar}, "Edit The Entry"},
    Key{Chord::Char('M'), {OnMove, kNeedsBar}, "Move The Entry To The Other Directory"},
    Key{Chord::Char('P'), {OnPrint, kAnyTime}, "Display Print Menu"},
    Key{Chord::Named(kDel), {OnPrint, kAnyTime}, "Display Print Menu"},
    Key{Chord::Char('Q'), {OnDump, kAnyTime}, "Print The Links Of Both Lists"},
    Key{Chord::Char('R'), {OnRename, kNeedsBar}, "Rename The Entry"},
    Key{Chord::Char('S'), {OnSafety, kNeedsBar}, "Toggle Safety On/Off"},
    Key{Chord::Named(kF1), {OnHelp, kAnyTime}, "Display These Help Screens"},
    Key{Chord::Named(kF5), {OnSelect, kAnyTime}, "Toggle File Selection Bar ON/OFF"},
    Key{Chord::Named(kIns), {OnSelect, kAnyTime}, "Toggle File Selection Bar ON/OFF"},
    Key{Chord::Named(kLeft), {OnSideways, kNeedsBar}, "Move The Bar To The Opposite Column"},
    Key{Chord::Named(kRight), {OnSideways, kNeedsBar}, "Move The Bar To The Opposite Column"},
    Key{Chord::Named(kUp), {OnUp, kAnyTime}, "Move The Bar Up, Or The Lists Down A Row"},
    Key{Chord::Named(kDown), {OnDown, kAnyTime}, "Move The Bar Down, Or The Lists Up A Row"},
    Key{Chord::Named(kPgUp), {OnPageUp, kAnyTime}, "Display Previous Window Of Information"},
    Key{Chord::Named(kPgDn), {OnPageDown, kAnyTime}, "Display Next Window Of Information"},
    Key{Chord::Named(kHome), {OnHome, kAnyTime}, "Display First Window Of Information"},
    Key{Chord::Named(kEnd), {OnEnd, kAnyTime}, "Display Last Window Of Information"},
    Key{Chord::Char('='), {OnCompare, kNeedsBar}, "Compare The Contents Of The Pair Under The Bar"},
    Key{Chord::Char('A'), {OnCompareAll, kAnyTime}, "Compare Every Pair Of Equal Size"},
    Key{Chord::Char('V'), {OnView, kAnyTime}, "Show Only The Rows That Differ, Or All Rows"},
    Key{Chord::Char('N'), {OnNextDifference, kAnyTime}, "Move To The Next Row That Differs"},
    Key{Chord::Char('B'), {OnPreviousDifference, kAnyTime},
        "Move To The Previous Row That Differs"},
    Key{Chord::Named(kCtrlPgDn), {OnEnterPair, kNeedsBar},
        "Enter The Directory Under The Bar On Both Sides"},
    Key{Chord::Char('O'), {OnEnterPair, kNeedsBar},
        "Enter The Directory Under The Bar On Both Sides"},
    Key{Chord::Named(kCtrlPgUp), {OnLeavePair, kAnyTime}, "Go Back To The Parent Directories"},
    Key{Chord::Named(kBackspace), {OnLeavePair, kAnyTime}, "Go Back To The Parent Directories"},
    Key{Chord::Ctrl('R'), {OnReadAgain, kAnyTime}, "Read Both Directories Again From Disk"},
    Key{Chord::Char(' '), {OnMark, kNeedsBar}, "Mark This Entry, Or Unmark It"},
    Key{Chord::Char('+'), {OnMarkNewer, kNeedsBar}, "Mark Every Newer Entry Of This Side"},
    Key{Chord::Char('-'), {OnClearMarks, kAnyTime}, "Unmark Every Entry"},
    Key{Chord::Char('T'), {OnTreeView, kAnyTime},
        "Show The Whole Trees, Or Only The Two Directories"},
    Key{Chord::Named(kEsc), {nullptr, kAnyTime}, "Leave The Program"},
};

void Dispatch(Loop& loop, const InputEvent& event) {
  const Key* row = FindKey(kMainKeymap, event);
  if (row == nullptr || row->action.handler == nullptr) return;
  if (!row->action.needsBar || loop.selection.barOn) row->action.handler(loop);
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

std::span<const KeyRow<MainAction>> MainKeymap() { return kMainKeymap; }

std::vector<HelpEntry> LaterHelpEntries(std::span<const KeyRow<MainAction>> keymap) {
  std::vector<HelpEntry> entries;
  const KeyRow<MainAction>* last = nullptr;
  for (const KeyRow<MainAction>& row : keymap) {
    const std::string name = ChordHelpName(row.chord);
    if (FixedPagesName(name)) {
      last = nullptr;
      continue;
    }
    if (last != nullptr && last->action.handler == row.action.handler) {
      entries.back().keys += ", " + name;
    } else {
      entries.push_back({name, row.help});
    }
    last = &row;
  }
  return entries;
}


void HandleKey(ProgramState& state, Platform& platform, Selection& selection,
               const InputEvent& key) {
  Loop loop{state, platform, selection};
  state.detailSaid.clear();
  Dispatch(loop, key);
  FollowDifferences(state, selection);
  if (state.detailSaid.empty()) ShowDetail(state, selection);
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
    const InputEvent event = state.mousePresent ? WaitForInput(state, platform, selection)
                                                : WaitKey(platform.events);
    platform.events.LetEscThroughWhileHidden(false);
    // A new size is laid out at the top of the loop.
    if (event.kind == EventKind::kResize) continue;
    const Key* row = FindKey(MainKeymap(), event);
    // The row without a handler, Esc, ends the program; that cannot be undone:
    // not for an Esc that was only the start of another key, whose sequence a
    // slow line split.
    if (row != nullptr && row->action.handler == nullptr) {
      if (platform.events.EscStandsAlone()) return;
      continue;
    }
    HandleKey(state, platform, selection, event);
  }
}

}  // namespace sidewise
