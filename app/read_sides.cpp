#include "app/read_sides.h"

#include "dirmodel/orders.h"
#include "dirmodel/read_directory.h"
#include "fileops/messages.h"

namespace sidewise {

namespace {

// Reads one side; a failure of its first search is shown and left in
// startError, but for "no matching entry", which leaves the side empty.
void ReadSide(ProgramState& state, Platform& platform, DirList& list) {
  const ReadResult result = ReadDirectory(platform.files, list);
  list.count = result.count;
  if (result.code == code::kOk) return;
  state.startError =
      result.code == code::kPathNotFound ? code::kDirectoryNotFound : result.code;
  ShowError(state, platform, state.startError);
  if (result.code == code::kNoMoreFiles) state.startError = code::kOk;
}

}  // namespace

void ReadSides(ProgramState& state, Platform& platform) {
  state.left.bytesUsed = 0;
  state.right.bytesUsed = 0;
  ReadSide(state, platform, state.left);
  if (state.startError == code::kOk) ReadSide(state, platform, state.right);
  if (state.startError != code::kOk) return;

  // Room for every entry read, every entry that copies from the other side
  // can add, and the two sentinels; a side that needs more (renames free
  // names for further copies) grows its table when an entry is added.
  const auto slots = static_cast<std::size_t>(state.left.count) +
                     static_cast<std::size_t>(state.right.count) + 2;
  ReserveSlots(state.left, slots);
  ReserveSlots(state.right, slots);
  SortEntries(state.left, 1, state.left.count, SortKey::kName);
  SortEntries(state.right, 1, state.right.count, SortKey::kName);
  LinkInOrder(state.left, state.left.count);
  LinkInOrder(state.right, state.right.count);
}

}  // namespace sidewise
