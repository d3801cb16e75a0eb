#include <optional>
#include <string>

#include "dirmodel/pairing.h"
#include "dirmodel/paths.h"
#include "fileops/entry_operations.h"
#include "platform/files.h"
#include "screen/view.h"
#include "ui/messages.h"
#include "ui/rename_box.h"

namespace sidewise {

namespace {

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

  const int column = state.layout.ColumnOf(side);
  RemoveFromView(state, side, row);
  if (!ShowsEntry(state, OtherSide(side), row)) CloseGap(state, side, row, column);
  SetName(list, slot, newName);
  list[slot].attr = AttrForName(list[slot].attr, newName);

  Slot place = list[0].next;
  while (RealForward(list, place) && CompareNames(list[place].name, newName) == RowKind::kLeftOnly) {
    place = list[place].next;
  }
  InsertAfter(list, slot, list[place].prev);
  PlaceByName(state, side, slot);
  slot = SlotAtRowOf(state, side, row);
  PaintBar(state, column, row);
}

}  // namespace sidewise
