#include "app/main_loop.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "app/commands.h"
#include "app/compare_keys.h"
#include "app/detail_line.h"
#include "app/diff_command.h"
#include "app/difference_keys.h"
#include "app/difference_view.h"
#include "app/enter_pair.h"
#include "app/filter_command.h"
#include "app/input.h"
#include "app/main_screen.h"
#include "app/link_dump.h"
#include "app/many_commands.h"
#include "app/undo_command.h"
#include "app/search_command.h"
#include "app/settings_command.h"
#include "app/sync_command.h"
#include "app/marks.h"
#include "fileops/entry_operations.h"
#include "fileops/journal_log.h"
#include "help/diff_view_help.h"
#include "help/help_screens.h"
#include "help/plan_preview_help.h"
#include "platform/event_reader.h"
#include "platform/remote_path.h"
#include "printing/print_command.h"
#include "screen/classic_area.h"
#include "screen/frame.h"
#include "screen/status_area.h"
#include "screen/view.h"
#include "ui/log_view.h"
#include "ui/message_texts.h"
#include "ui/messages.h"
#include "ui/options_menu.h"

namespace sidewise {

// What a handler of the main keymap works on.
struct Loop {
  ProgramState& state;
  Platform& platform;

  [[nodiscard]] ViewState& View() const { return state.view; }
  [[nodiscard]] Side BarSide() const { return state.view.side; }
  [[nodiscard]] bool BarRowShown() const { return BarShowsEntry(state); }
};

namespace {

// Asks the Safety question when Safety is on; true when the command goes on.
bool Confirmed(Loop& loop, WarningKind kind) {
  return !loop.state.safety || AskWarning(CanvasOf(loop.state, loop.platform), loop.platform.events,
                                          loop.platform.clock, kind);
}

// Puts a text of its own on the detail row, kept until the next key.
void Say(Loop& loop, const std::string& text) {
  if (!text.empty()) loop.state.view.detail = text;
}

bool MarksOnBarSide(const Loop& loop) {
  return !ShownMarkedSlots(loop.state, loop.BarSide()).empty();
}

// C and M (`ask`: the key, which asks with Safety on; else the options menu):
// the marked entries of the bar's side, a directory whole, or the entry.
void Transfer(Loop& loop, bool move, bool ask) {
  if (MarksOnBarSide(loop)) {
    Say(loop, TransferMany(loop.state, loop.platform, move, true, ask));
    return;
  }
  // A directory's box says what it holds, once the survey has counted it.
  if (DirectoryUnderBar(loop.state)) {
    Say(loop, TransferMany(loop.state, loop.platform, move, false, ask));
    return;
  }
  // Onto a taken name the copy-over question, with both files, is the one question.
  if (ask && !TargetTaken(loop.state, loop.platform) &&
      !Confirmed(loop, move ? WarningKind::kMove : WarningKind::kCopy)) {
    return;
  }
  // Directories made on the way show once both sides are read again.
  const bool wayMissing = WayMissing(loop.state, loop.platform);
  if (move) {
    MoveCommand(loop.state, loop.platform);
  } else {
    CopyCommand(loop.state, loop.platform);
  }
  if (wayMissing) Say(loop, ReadPairAgain(loop.state, loop.platform));
}

void OnCopy(Loop& loop) { Transfer(loop, false, true); }
void OnMove(Loop& loop) { Transfer(loop, true, true); }

void OnDelete(Loop& loop) {
  if (MarksOnBarSide(loop)) {
    Say(loop, DeleteMarked(loop.state, loop.platform, true));
    return;
  }
  if (!Confirmed(loop, WarningKind::kDelete)) return;
  DeleteCommand(loop.state, loop.platform);
}

void OnRename(Loop& loop) {
  if (!Confirmed(loop, WarningKind::kRename)) return;
  if (loop.BarRowShown()) {
    const DirList& list = loop.state.List(loop.BarSide());
    const bool directory = attr::IsDirectory(list[BarSlot(loop.state)].attr);
    if (RenameCommand(loop.state, loop.platform) && directory &&
        loop.state.comparison.TreeView()) {
      // The paths of everything below the directory changed with it.
      Say(loop, ReadPairAgain(loop.state, loop.platform));
    }
  } else {
    ShowError(CanvasOf(loop.state, loop.platform), loop.platform.events, loop.platform.clock,
              code::kNothingToRename);
  }
}

void OnEdit(Loop& loop) {
  EditCommand(loop.state, loop.platform);
  ShowCounts(loop.state, loop.platform);
}

void OnCompare(Loop& loop) { Say(loop, CompareRowPair(loop.state, loop.platform, BarRow(loop.state))); }

void OnCompareAll(Loop& loop) { Say(loop, CompareEveryPair(loop.state, loop.platform)); }

void OnView(Loop& loop) { SwitchDifferenceView(loop.state); }

void OnDifference(Loop& loop) { Say(loop, DiffCommand(loop.state, loop.platform)); }

void OnUndo(Loop& loop) { Say(loop, UndoCommand(loop.state, loop.platform)); }

void OnNextDifference(Loop& loop) { Say(loop, GoToDifference(loop.state, true)); }
void OnPreviousDifference(Loop& loop) { Say(loop, GoToDifference(loop.state, false)); }

void OnPrint(Loop& loop) { PrintCommand(loop.state, loop.platform); }
void OnDump(Loop& loop) { DumpLinks(loop.state, loop.platform); }
void OnHelp(Loop& loop) {
  std::vector<HelpEntry> later = LaterHelpEntries(MainKeymap());
  const std::vector<HelpEntry> preview = PlanPreviewHelpEntries();
  later.insert(later.end(), preview.begin(), preview.end());
  const std::vector<HelpEntry> difference = DiffViewHelpEntries();
  later.insert(later.end(), difference.begin(), difference.end());
  HelpScreens(loop.state, loop.platform, later);
}

void OnSettings(Loop& loop) { SettingsCommand(loop.state, loop.platform); }
// "L": the journal's screen, from the journal and the one rotated before it.
void OnJournal(Loop& loop) {
  constexpr std::size_t kMostRecords = 100'000;
  const std::vector<JournalRecord> records = ReadJournal(loop.state.journalPath, kMostRecords);
  ShowJournal(CanvasOf(loop.state, loop.platform), loop.platform.events, records,
              loop.state.journalPath);
  // The terminal may have another size now.
  FollowScreenSize(loop.state, loop.platform);
}

void OnSafety(Loop& loop) { loop.state.safety = !loop.state.safety; }

// Ctrl+Z: every read of keys suspends the program on it before a screen sees
// the key (platform/event_reader.h); a source that hands it on gets the same.
void OnSuspend(Loop& loop) { loop.platform.events.Suspend(); }

// F5 and Ins: the bar on at the first row shown, on the left; or off.
void OnSelect(Loop& loop) {
  ViewState& view = loop.View();
  view.barOn = !view.barOn;
  if (!view.barOn) return;
  view.cursor = view.first;
  view.side = Side::kLeft;
}

void OnSideways(Loop& loop) { loop.View().side = OtherSide(loop.BarSide()); }

// The rows after the page shown.
std::size_t RowsBelow(const ProgramState& state) {
  const std::size_t end = state.view.first + static_cast<std::size_t>(state.layout.ListRows());
  return state.rows.size() > end ? state.rows.size() - end : 0;
}

// Up and Down: the bar a row up or down (down through the blank rows of a
// short list), the window scrolled at its edge; without the bar, the window.
void OnUp(Loop& loop) {
  ViewState& view = loop.View();
  if (view.barOn && view.cursor > view.first) {
    --view.cursor;
  } else if (view.first > 0) {
    MoveWindow(loop.state, view.first - 1);
  }
}

void OnDown(Loop& loop) {
  ViewState& view = loop.View();
  if (view.barOn && BarRow(loop.state) < loop.state.layout.lastListRow) {
    ++view.cursor;
  } else if (RowsBelow(loop.state) > 0) {
    MoveWindow(loop.state, view.first + 1);
  }
}

// PgUp and PgDn: a whole page, or as many rows as remain that way; the bar keeps its list row.
void Page(Loop& loop, bool down) {
  const ViewState& view = loop.View();
  const auto page = static_cast<std::size_t>(loop.state.layout.ListRows());
  MoveWindow(loop.state, down ? view.first + std::min(page, RowsBelow(loop.state))
                              : view.first - std::min(page, view.first));
}

void OnPageUp(Loop& loop) { Page(loop, false); }
void OnPageDown(Loop& loop) { Page(loop, true); }

// Home and End: the first or the last page, and the bar to its first row or
// to the last row of the lists.
void ToEnd(Loop& loop, bool last) {
  ProgramState& state = loop.state;
  const std::size_t end = last ? state.view.first + RowsBelow(state) : 0;
  if (!state.view.barOn) {
    MoveWindow(state, end);
    return;
  }
  state.view.first = end;
  Reveal(state, last && !state.rows.empty() ? state.rows.size() - 1 : end);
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
  OptionsMenu menu(CanvasOf(loop.state, loop.platform), loop.platform.events, loop.platform.clock);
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
  ToggleMark(loop.state, loop.BarSide(), BarRow(loop.state));
  OnDown(loop);
}
void OnMarkNewer(Loop& loop) { MarkEveryNewer(loop.state, loop.BarSide()); }
void OnMarkDifferent(Loop& loop) { MarkEveryDifferent(loop.state, loop.BarSide()); }
void OnClearMarks(Loop& loop) { ClearEveryMark(loop.state); }

void OnMirrorToRight(Loop& loop) {
  Say(loop, SyncCommand(loop.state, loop.platform, SyncMode::kMirror, Side::kLeft));
}
void OnMirrorToLeft(Loop& loop) {
  Say(loop, SyncCommand(loop.state, loop.platform, SyncMode::kMirror, Side::kRight));
}
void OnFilter(Loop& loop) { Say(loop, FilterCommand(loop.state, loop.platform)); }
void OnSearch(Loop& loop) { Say(loop, SearchCommand(loop.state, loop.platform)); }

void OnBothWays(Loop& loop) {
  Say(loop, SyncCommand(loop.state, loop.platform, SyncMode::kBoth, Side::kLeft));
}

void OnEnterPair(Loop& loop) { Say(loop, EnterPair(loop.state, loop.platform)); }
void OnLeavePair(Loop& loop) { Say(loop, LeavePair(loop.state, loop.platform)); }
void OnReadAgain(Loop& loop) { Say(loop, ReadPairAgain(loop.state, loop.platform)); }
void OnTreeView(Loop& loop) { Say(loop, SwitchTreeView(loop.state, loop.platform)); }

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
    Key{Chord::Named(kF2), {OnSettings, kAnyTime}, "Display The Settings Screen"},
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
    Key{Chord::Char('*'), {OnMarkDifferent, kNeedsBar},
        "Mark Every Entry Of This Side That Differs Or Has No Partner"},
    Key{Chord::Char('-'), {OnClearMarks, kAnyTime}, "Unmark Every Entry"},
    Key{Chord::Char('>'), {OnMirrorToRight, kAnyTime}, "Make The Right Side Like The Left"},
    Key{Chord::Char('<'), {OnMirrorToLeft, kAnyTime}, "Make The Left Side Like The Right"},
    Key{Chord::Char('Y'), {OnBothWays, kAnyTime},
        "Bring Both Sides In Step, The Newer Over The Older"},
    Key{Chord::Char('F'), {OnFilter, kAnyTime},
        "Show Only The Rows Whose Name Holds A Text; Empty: All Rows"},
    Key{Chord::Char('/'), {OnSearch, kAnyTime},
        "Search By Name: Each Character Moves The Bar; Enter At Once Again"},
    Key{Chord::Char('T'), {OnTreeView, kAnyTime},
        "Show The Whole Trees, Or Only The Two Directories"},
    Key{Chord::Named(kEsc), {nullptr, kAnyTime}, "Leave The Program"},
    Key{Chord::Ctrl('C'), {nullptr, kAnyTime}, "Leave The Program"},
    Key{Chord::Named(kF10), {nullptr, kAnyTime}, "Leave The Program"},
    Key{Chord::Ctrl('Z'), {OnSuspend, kAnyTime}, "Suspend The Program Until fg In The Shell"},
    Key{Chord::Char('U'), {OnUndo, kAnyTime}, "Undo The Last Command; Again: The One Before"},
    Key{Chord::Char('L'), {OnJournal, kAnyTime}, "Show The Journal Of What Was Done On Disk"},
    Key{Chord::Named(kF3), {OnDifference, kAnyTime}, "Show What Differs Inside The Pair Of Files"},
    Key{Chord::Char('X'), {OnDifference, kAnyTime}, "Show What Differs Inside The Pair Of Files"},
};

// The keys that open and read files of a side (the editor, the difference
// view, the menu that prints): refused while a side is on another host,
// before anything is read. Copies, moves, deletes, renames, the sync keys and
// the comparisons of contents (by checksums) work there.
constexpr std::array kFileKeys{OnEnter, OnEdit, OnDifference};

bool RefusedOnRemoteSide(Loop& loop, void (*handler)(Loop&)) {
  if (!IsRemotePath(loop.state.left.path) && !IsRemotePath(loop.state.right.path)) return false;
  if (std::find(kFileKeys.begin(), kFileKeys.end(), handler) == kFileKeys.end()) return false;
  Say(loop, std::string(TextOfCode(code::kNotOnRemoteSide)) +
                ": editing, the difference view and printing");
  return true;
}

void Dispatch(Loop& loop, const InputEvent& event) {
  if (event.kind == EventKind::kWheel) ScrollByWheel(loop.state, event.WheelRows());
  const Key* row = FindKey(kMainKeymap, event);
  // "U" reaches further back only right after "U".
  if (row == nullptr || row->action.handler != OnUndo) loop.state.undoReach.reset();
  if (row == nullptr || row->action.handler == nullptr) return;
  if (row->action.needsBar && !loop.state.view.barOn) return;
  if (!RefusedOnRemoteSide(loop, row->action.handler)) row->action.handler(loop);
}

}  // namespace

void RunOptionsMenu(ProgramState& state, Platform& platform) {
  Loop loop{state, platform};
  if (!RefusedOnRemoteSide(loop, OnEnter)) OnEnter(loop);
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


void HandleKey(ProgramState& state, Platform& platform, const InputEvent& key) {
  Loop loop{state, platform};
  state.view.detail.clear();
  Dispatch(loop, key);
  // A journal that could not be written is said once, after what the command said.
  if (!state.journalNote.empty()) {
    state.view.detail += (state.view.detail.empty() ? "" : "; ") + state.journalNote;
    state.journalNote.clear();
  }
  FollowDifferences(state);
  RenderMainScreen(state);
}

void FollowScreenSize(ProgramState& state, Platform& platform) {
  const ScreenSize size = platform.display.Size();
  if (size.columns == state.layout.columns && size.rows == state.layout.rows &&
      platform.display.GridSize() == size) {
    return;
  }
  platform.display.ResizeGrid(size);
  state.layout = LayoutFor(size.columns, size.rows);
  ViewState& view = state.view;
  const auto rows = static_cast<std::size_t>(state.layout.ListRows());
  // A taller screen at the end of the list shows the rows above, not blanks below.
  const std::size_t lastPageFirst = state.rows.size() > rows ? state.rows.size() - rows : 0;
  view.first = std::min(view.first, lastPageFirst);
  if (view.barOn && view.cursor < state.rows.size()) {
    Reveal(state, view.cursor);
  } else if (view.barOn && view.cursor >= view.first + rows) {
    // A bar on a blank row below the last keeps its row where the page holds it.
    view.first = view.cursor - rows + 1;
  }
  state.view.hoverState = 0;
  if (state.mousePresent) SetPointerRanges(state, platform);
  // What the last key said stays until the next key.
  RenderMainScreen(state);
}

void MainLoop(ProgramState& state, Platform& platform) {
  // A box open during a resize has the main screen laid out anew behind it.
  state.boxes.SetBase([&state, &platform] {
    WholeScreen whole(state.screen);
    FollowScreenSize(state, platform);
    RenderMainScreen(state);
  });
  // Nothing is laid out behind a box once the main screen has gone.
  struct UntilTheEnd {
    BoxLayers& boxes;
    ~UntilTheEnd() { boxes.SetBase({}); }
  } untilTheEnd{state.boxes};
  for (;;) {
    FollowScreenSize(state, platform);
    // Esc ends the program even while the terminal is too small to show it.
    platform.events.LetEscThroughWhileHidden(true);
    const InputEvent event = state.mousePresent ? WaitForInput(state, platform)
                                                : WaitKey(platform.events);
    platform.events.LetEscThroughWhileHidden(false);
    // A new size is laid out at the top of the loop.
    if (event.kind == EventKind::kResize) continue;
    const Key* row = FindKey(MainKeymap(), event);
    // The rows without a handler, Esc, Ctrl+C and F10, end the program; that
    // cannot be undone: not for an Esc that was only the start of another key,
    // whose sequence a slow line split.
    if (row != nullptr && row->action.handler == nullptr) {
      if (!event.IsKey(kEsc) || platform.events.EscStandsAlone()) return;
      continue;
    }
    HandleKey(state, platform, event);
  }
}

}  // namespace sidewise
