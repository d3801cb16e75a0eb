#include "app/commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/copy_progress.h"
#include "dirmodel/paths.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"
#include "fileops/transfer_entry.h"
#include "screen/status_area.h"
#include "screen/view.h"
#include "ui/copy_over_box.h"
#include "ui/messages.h"
#include "ui/rename_box.h"

namespace sidewise {

namespace {

// The side's entry on the row, 0 when the row shows none.
Slot ShownSlot(const ProgramState& state, Side side, int row) {
  return ShowsEntry(state, side, row) ? SlotAtRowOf(state, side, row) : 0;
}

// The request for a copy or a move of the entry on the row: a taken target
// is asked about with Safety on, else replaced.
TransferRequest RequestFor(const ProgramState& state, Slot slot, int row, Side side) {
  const Side target = OtherSide(side);
  TransferRequest request;
  request.side = side;
  request.slot = ShowsEntry(state, side, row) ? slot : 0;
  request.shownTarget = ShownSlot(state, target, row);
  request.linkAfter = SlotAtRowOf(state, target, row);
  request.policy = state.safety ? ExistingTarget::kAsk : ExistingTarget::kReplace;
  return request;
}

std::uint16_t Transfer(ProgramState& state, Platform& platform, Slot& slot, int row, Side side,
                       bool move) {
  TransferRequest request = RequestFor(state, slot, row, side);
  DirList& from = state.List(side);
  DirList& to = state.List(OtherSide(side));
  Outcome outcome;
  {
    // A long copy shows its progress line until it ends, and stops on Esc.
    CopyProgressLine line(state, platform, from[slot]);
    request.progress = [&line](std::int64_t reached, std::int64_t total) {
      return line.Step(reached, total);
    };
    // The time taken to answer the question is not the copy's.
    request.askReplace = [&state, &platform, &line](const FileIdentity& source,
                                                    const FileIdentity& target) {
      const bool yes = AskCopyOver(state, platform, source, target);
      line.Restart();
      return yes;
    };
    outcome = move ? MoveEntry(platform.files, from, to, request)
                   : CopyEntry(platform.files, from, to, request);
  }
  ShowOutcome(state, platform, outcome, row);
  if (outcome.removed) slot = SlotAtRowOf(state, side, row);
  if (outcome.message == code::kCannotCopyDirectory) return kCopyDirectory;
  return outcome.done ? kCopyDone : kCopyNotDone;
}

// Each side whose directory the outcome changed: its "." entry gets the
// directory's date as the disk holds it now, and its row shows it. "." never
// differs, so it joins no view of differences.
void RefreshDotRows(ProgramState& state, Platform& platform, const Outcome& outcome) {
  bool refreshed = false;
  for (const Side side : {Side::kLeft, Side::kRight}) {
    bool changed = false;
    for (const std::optional<EntryRef>* ref : {&outcome.refreshed, &outcome.replaced,
                                                &outcome.added, &outcome.removed, &outcome.renamed}) {
      changed = changed || (*ref && (*ref)->side == side);
    }
    if (changed && RefreshDot(platform.files, state.List(side))) refreshed = true;
  }
  if (!refreshed) return;
  const std::size_t index = RowAtOrAfter(state.rows, state.left, state.right, ".");
  if (index < state.rows.size() && NameOfRow(state.left, state.right, state.rows[index]) == ".") {
    const int row = kFirstListRow + static_cast<int>(index) - static_cast<int>(state.view.first);
    if (state.layout.OnListRow(row)) DrawRow(state, row);
  }
}

// The drawing of an outcome's changes as the comparison applies them, with
// the bar where each step leaves it.
class OutcomeOnScreen final : public RowsOnScreen {
 public:
  OutcomeOnScreen(ProgramState& state, const Outcome& outcome)
      : RowsOnScreen(state), outcome_(outcome) {}

  void EntryChanged(const EntryRef& entry, std::size_t index) override {
    RowsOnScreen::EntryChanged(entry, index);
    if (entry == outcome_.refreshed) {
      PaintBar(State(), State().layout.ColumnOf(entry.side), ListRowOf(index));
    } else if (!outcome_.added) {
      PaintSourceBar(entry, index);
    }
  }
  void EntryPlaced(const EntryRef& entry, std::size_t index) override {
    RowsOnScreen::EntryPlaced(entry, index);
    PaintSourceBar(entry, index);
  }

 private:
  // A copy leaves the bar on its source's half, which the row drawn again lost.
  void PaintSourceBar(const EntryRef& target, std::size_t index) {
    if (outcome_.removed) return;
    PaintBar(State(), State().layout.ColumnOf(OtherSide(target.side)), ListRowOf(index));
  }

  const Outcome& outcome_;
};

}  // namespace

void ShowOutcome(ProgramState& state, Platform& platform, const Outcome& outcome, int row) {
  // Before the row of the operation changes: the bar's row is never the "." row then.
  RefreshDotRows(state, platform, outcome);
  OutcomeOnScreen onScreen(state, outcome);
  const AppliedOutcome applied = state.comparison.Apply(outcome, RowIndexAt(state, row), onScreen);
  // The bar stays on the blank half of a row that another entry keeps.
  if (outcome.removed && !applied.closed) {
    PaintBar(state, state.layout.ColumnOf(outcome.removed->side), row);
  }
  // The counts (and bytes free, read from the disk) once for all that changed.
  if (outcome.refreshed || outcome.replaced || outcome.added || outcome.removed) {
    ShowCounts(state, platform);
  }
  if (outcome.renamed) {
    // The bar follows the entry to the row of its new name.
    const Side side = outcome.renamed->side;
    if (const int at = BringIntoView(state, side, outcome.renamed->slot); at != 0) {
      PaintBar(state, state.layout.ColumnOf(side), at);
    }
  }
  ShowError(state, platform, outcome.message);
  ShowError(state, platform, outcome.nextMessage);
}

std::uint16_t CopyCommand(ProgramState& state, Platform& platform, Slot& slot, int row,
                          Side side) {
  return Transfer(state, platform, slot, row, side, false);
}

std::uint16_t MoveCommand(ProgramState& state, Platform& platform, Slot& slot, int row,
                          Side side) {
  return Transfer(state, platform, slot, row, side, true);
}

void DeleteCommand(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  const Outcome outcome =
      DeleteEntry(platform.files, state.List(side), side, ShownSlot(state, side, row));
  ShowOutcome(state, platform, outcome, row);
  if (outcome.removed) slot = SlotAtRowOf(state, side, row);
}

void EditCommand(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  DirList& list = state.List(side);
  std::string path;
  const Outcome checked =
      PrepareEdit(platform.files, list, side, ShowsEntry(state, side, row) ? slot : 0, path);
  if (!checked.done) {
    ShowOutcome(state, platform, checked, row);
    if (checked.removed) slot = SlotAtRowOf(state, side, row);
    return;
  }
  CellBuffer screenCopy;
  const int columns = state.screen.Columns();
  const int rows = state.screen.Rows();
  state.screen.SaveAndClear(screenCopy, 1, 1, columns, rows, state.colours.normalAttr);
  const EditOutcome edited = platform.editor.RunEditor(path);
  state.screen.RestoreCells(screenCopy, 1, 1, columns, rows);
  // A file the editor cannot load is only refused: the program goes on.
  if (edited == EditOutcome::kFailed) {
    ShowError(state, platform, platform.editor.FailureCode());
    return;
  }
  if (edited != EditOutcome::kSaved) return;
  ShowOutcome(state, platform, RefreshEdited(platform.files, list, side, slot, path), row);
}

bool RenameCommand(ProgramState& state, Platform& platform, Slot& slot, int& row, Side side) {
  DirList& list = state.List(side);
  const std::string_view name = list[slot].name;
  const std::optional<std::string> typed =
      AskNewName(state, platform, LastPart(name));
  if (!typed) return false;
  const Outcome outcome = RenameEntry(platform.files, list, side, slot, *typed);
  ShowOutcome(state, platform, outcome, row);
  if (outcome.renamed) {
    if (const int at = BringIntoView(state, side, slot); at != 0) row = at;
  }
  return outcome.done;
}

}  // namespace sidewise
