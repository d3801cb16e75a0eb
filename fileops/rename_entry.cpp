#include <optional>
#include <string>

#include "dirmodel/pairing.h"
#include "dirmodel/paths.h"
#include "fileops/entry_operations.h"
#include "fileops/messages.h"
#include "platform/files.h"
#include "screen/view.h"

namespace sidewise {

namespace {

constexpr int kBoxColumn = 25;
constexpr int kBoxRow = 8;
constexpr int kBoxWidth = 30;
constexpr int kBoxHeight = 8;
constexpr int kTitleColumn = 26;
constexpr int kTitleRow = 9;
constexpr int kTitleWidth = 28;
constexpr int kLabelColumn = 27;
constexpr int kCurrentRow = 11;
constexpr int kNewRow = 13;
constexpr int kFieldColumn = 41;
constexpr int kFieldWidth = 12;
// The longest name the host's file systems take (NAME_MAX), in bytes.
constexpr std::size_t kLongestName = 255;
using keychar::kEsc;

// Shows the rename box and returns the name typed, or nothing when the user
// left with Esc.
std::optional<std::string> AskNewName(ProgramState& state, Platform& platform,
                                      const DirEntry& entry) {
  Screen& screen = state.screen;
  const ColourScheme& colours = state.colours;
  CellBuffer saved;
  screen.SaveAndClear(saved, kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight, colours.barAttr);
  screen.DrawBox('S', 'S', kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight, colours.normalAttr);
  screen.WriteCentred("RENAME FILE", kTitleColumn, kTitleRow, kTitleWidth, colours.barAttr,
                      colours.normalAttr);
  const std::uint8_t textAttr = screen.CurrentAttr();
  screen.SetCurrentAttr(colours.normalAttr);
  screen.MoveCursor(kLabelColumn, kCurrentRow);
  screen.WriteText("CURRENT NAME: " + NameText(entry));
  screen.MoveCursor(kLabelColumn, kNewRow);
  screen.WriteText("NEW NAME:");
  screen.SetCurrentAttr(textAttr);
  screen.PaintAttr(kFieldColumn, kNewRow, kFieldWidth, colours.normalAttr);

  std::string name;
  // The field scrolls within its cells up to the longest name.
  const FieldOptions options{kEsc, true, ' ', kLongestName};
  EditField(screen, platform.keyboard, name, kFieldColumn, kNewRow, colours.normalAttr,
            kFieldWidth, 1, options);
  const bool abandoned = screen.lastStatus != 0;
  screen.RestoreCells(saved, kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight);
  if (abandoned) return std::nullopt;
  return name;
}

// A name that stays within the side's directory and is not one of its own
// two special entries.
bool PlainName(const std::string& name) {
  return name.find('/') == std::string::npos && name != "." && name != "..";
}

// A name that a user means: not empty, not blanks alone, and plain.
bool ValidNewName(const std::string& name) {
  return name.find_first_not_of(' ') != std::string::npos && PlainName(name);
}

// True when another live entry of the list has the name already.
bool ListHolds(const DirList& list, const std::string& name, Slot except) {
  for (Slot s = list[0].next; RealForward(list, s); s = list[s].next) {
    if (s != except && list[s].name == name) return true;
  }
  return false;
}

// Where a name falls in the merge of both sides, against the page shown.
enum class PagePlace { kAbove, kOnPage, kBelow };

// Above when the name sorts before, or pairs with, an entry above the page on
// either side; below when it pairs with, or sorts after, an entry below the
// page on either side. The tops and the belows are row boundaries of the
// merge, so one side's order alone cannot tell: a name just after its own
// side's top may still belong to a row above the other side's top.
PagePlace PlaceOnPage(const ProgramState& state, const std::string& name) {
  for (const Side side : {Side::kLeft, Side::kRight}) {
    const DirList& list = state.List(side);
    const Slot top = state.View(side).top;
    if (RealBackward(list, top) && CompareNames(name, list[top].name) != RowKind::kRightOnly) {
      return PagePlace::kAbove;
    }
  }
  for (const Side side : {Side::kLeft, Side::kRight}) {
    const DirList& list = state.List(side);
    const Slot below = state.View(side).below;
    if (RealForward(list, below) && CompareNames(name, list[below].name) != RowKind::kLeftOnly) {
      return PagePlace::kBelow;
    }
  }
  return PagePlace::kOnPage;
}

// The attributes of an entry under a new name: hidden exactly when the name
// begins with "." (the new name is never "." nor "..").
std::uint8_t AttrForName(std::uint8_t attr, const std::string& name) {
  const auto visible = static_cast<std::uint8_t>(attr & ~attr::kHidden);
  return name.front() == '.' ? static_cast<std::uint8_t>(visible | attr::kHidden) : visible;
}

}  // namespace

void RenameEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  DirList& list = state.List(side);
  const std::optional<std::string> typed = AskNewName(state, platform, list[slot]);
  if (!typed) return;
  const std::string& newName = *typed;
  if (!ValidNewName(newName)) {
    ShowError(state, platform, code::kInvalidName);
    return;
  }

  const std::string oldName(list[slot].name);
  // A rename never replaces another entry nor leaves the directory.
  if (!PlainName(oldName) || ListHolds(list, newName, slot)) {
    ShowError(state, platform, code::kAccessDenied);
    return;
  }
  const std::string directory = DirectoryPart(list.path);
  const MessageCode result =
      platform.files.RenameNoReplace(directory + oldName, directory + newName);
  if (result != code::kOk) {
    ShowError(state, platform, result);
    return;
  }

  const int column = ColumnOfSide(side);
  RemoveFromView(state, side, state.View(side).rowMap, column, slot, row);
  if (!RowShown(row, state.View(OtherSide(side)).rowMap)) CloseGap(state, side, row, column);
  SetName(list, slot, newName);
  list[slot].attr = AttrForName(list[slot].attr, newName);

  Slot place = list[0].next;
  while (RealForward(list, place) && CompareNames(list[place].name, newName) == RowKind::kLeftOnly) {
    place = list[place].next;
  }
  InsertAfter(list, slot, list[place].prev);

  // An entry off the page leaves the page as it is; the side's top or below
  // takes it in when it landed right next to them, so that the rows between
  // the tops and the belows stay those shown.
  ColumnView& view = state.View(side);
  switch (PlaceOnPage(state, newName)) {
    case PagePlace::kAbove:
      if (list[view.top].next == slot) view.top = slot;
      break;
    case PagePlace::kBelow:
      if (list[slot].next == view.below) view.below = slot;
      break;
    case PagePlace::kOnPage:
      BuildPage(state, state.leftView.top, state.rightView.top,
                state.left[state.leftView.top].next, state.right[state.rightView.top].next);
      break;
  }
  slot = SlotAtRowOf(state, side, row);
  PaintBar(state, column, row);
}

}  // namespace sidewise
