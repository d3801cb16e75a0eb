#include "app/commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/copy_progress.h"
#include "app/run_plan.h"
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

std::uint16_t Transfer(ProgramState& state, Platform& platform, bool move) {
  const Side side = state.view.side;
  const Slot slot = BarSlot(state);
  TransferRequest request = RequestFor(state, slot, BarRow(state), side);
  request.dates = state.comparison.Dates();
  request.run = RunnerOf(state, platform);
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
      const bool yes = AskCopyOver(CanvasOf(state, platform), platform.events, platform.clock,
                                   source, target, state.comparison.Dates());
      line.Restart();
      return yes;
    };
    outcome = move ? MoveEntry(platform.files, from, to, request)
                   : CopyEntry(platform.files, from, to, request);
  }
  ShowOutcome(state, platform, outcome);
  if (outcome.message == code::kCannotCopyDirectory) return kCopyDirectory;
  return outcome.done ? kCopyDone : kCopyNotDone;
}

// Each side whose directory the outcome changed: its "." entry gets the
// directory's date as the disk holds it now, and its row shows it. "." never
// differs, so it joins no view of differences.
void RefreshDotRows(ProgramState& state, Platform& platform, const Outcome& outcome) {
  for (const Side side : {Side::kLeft, Side::kRight}) {
    bool changed = false;
    for (const std::optional<EntryRef>* ref : {&outcome.refreshed, &outcome.replaced,
                                                &outcome.added, &outcome.removed, &outcome.renamed}) {
      changed = changed || (*ref && (*ref)->side == side);
    }
    if (changed) (void)RefreshDot(platform.files, state.List(side));
  }
}

}  // namespace

void ShowOutcome(ProgramState& state, Platform& platform, const Outcome& outcome) {
  // Before the row of the operation changes: the bar's row is never the "." row then.
  RefreshDotRows(state, platform, outcome);
  RowsInView inView(state);
  const AppliedOutcome applied = state.comparison.Apply(outcome, state.view.cursor, inView);
  // The bar follows a renamed entry to the row of its new name.
  if (applied.joined) Reveal(state, *applied.joined);
  // The changes show behind the messages; the counts (and bytes free, read
  // from the disk) once for all that changed.
  if (outcome.refreshed || outcome.replaced || outcome.added || outcome.removed) {
    DrawListAndBar(state);
    ShowCounts(state, platform);
  } else if (outcome.renamed) {
    DrawListAndBar(state);
  }
  ShowError(CanvasOf(state, platform), platform.events, platform.clock, outcome.message);
  ShowError(CanvasOf(state, platform), platform.events, platform.clock, outcome.nextMessage);
}

std::uint16_t CopyCommand(ProgramState& state, Platform& platform) {
  return Transfer(state, platform, false);
}

std::uint16_t MoveCommand(ProgramState& state, Platform& platform) {
  return Transfer(state, platform, true);
}

void DeleteCommand(ProgramState& state, Platform& platform) {
  const Side side = state.view.side;
  const Outcome outcome = DeleteEntry(platform.files, state.List(side), side,
                                      ShownSlot(state, side, BarRow(state)),
                                      RunnerOf(state, platform));
  ShowOutcome(state, platform, outcome);
}

void EditCommand(ProgramState& state, Platform& platform) {
  const Side side = state.view.side;
  const Slot slot = BarSlot(state);
  DirList& list = state.List(side);
  std::string path;
  const Outcome checked =
      PrepareEdit(platform.files, list, side, BarShowsEntry(state) ? slot : 0, path);
  if (!checked.done) {
    ShowOutcome(state, platform, checked);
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
    ShowError(CanvasOf(state, platform), platform.events, platform.clock,
              platform.editor.FailureCode());
    return;
  }
  if (edited != EditOutcome::kSaved) return;
  ShowOutcome(state, platform, RefreshEdited(platform.files, list, side, slot, path));
}

bool RenameCommand(ProgramState& state, Platform& platform) {
  const Side side = state.view.side;
  const Slot slot = BarSlot(state);
  DirList& list = state.List(side);
  const std::string_view name = list[slot].name;
  const std::optional<std::string> typed =
      AskNewName(CanvasOf(state, platform), platform.events, LastPart(name));
  if (!typed) return false;
  const Outcome outcome =
      RenameEntry(platform.files, list, side, slot, *typed, RunnerOf(state, platform));
  ShowOutcome(state, platform, outcome);
  return outcome.done;
}

}  // namespace sidewise
