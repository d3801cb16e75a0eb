#include "screen/row_look.h"

#include <string_view>

#include "dirmodel/pairing.h"

namespace sidewise {

RowState StateOf(const ProgramState& state, const PairedRow& row) {
  return StateOfSlots(state.left, state.right, row.left, row.right, state.comparisons,
                      state.settings.dates);
}

bool RowIsDifference(const ProgramState& state, const PairedRow& row) {
  const std::string_view name = NameOfRow(state.left, state.right, row);
  if (name == "." || name == "..") return false;
  const RowState rowState = StateOf(state, row);
  // Newer or older holds only for two entries of one kind.
  const bool datesApart = rowState == RowState::kLeftNewer || rowState == RowState::kRightNewer;
  if (state.treeView && datesApart && attr::IsDirectory(state.left[row.left].attr)) return false;
  return RowDiffers(rowState);
}

std::uint8_t HalfAttr(const ProgramState& state, const PairedRow& row, Side side) {
  const ColourScheme& colours = state.colours;
  const Slot own = row.Of(side);
  if (own == kNoEntry) return colours.listAttr;
  if (state.List(side)[own].marked) return colours.markedAttr;
  const Slot other = row.Of(OtherSide(side));
  if (other == kNoEntry) return colours.normalAttr;
  const DirEntry& ownEntry = state.List(side)[own];
  const DirEntry& otherEntry = state.List(OtherSide(side))[other];
  if (!SameDate(ownEntry, otherEntry, state.settings.dates)) {
    return LeftIsNewer(ownEntry.stamp, otherEntry.stamp) ? colours.newerAttr : colours.olderAttr;
  }
  switch (StateOf(state, row)) {
    case RowState::kSizeDiffers:
    case RowState::kContentsDiffer:
    case RowState::kFileAndDirectory: return colours.unlikeAttr;
    default: return colours.normalAttr;
  }
}

std::uint8_t BarAttrOf(const ProgramState& state, const PairedRow* row, Side side) {
  const bool marked = row != nullptr && row->Of(side) != kNoEntry &&
                      state.List(side)[row->Of(side)].marked;
  return marked ? state.colours.markedBarAttr : state.colours.barAttr;
}

std::u32string DividerCells(const ProgramState& state, const PairedRow* row) {
  if (row != nullptr && row->left != kNoEntry && row->right != kNoEntry) {
    switch (state.comparisons.Known(state.left, state.right, row->left, row->right)) {
      case KnownContents::kSame: return U"==";
      case KnownContents::kDiffer: return U"<>";
      case KnownContents::kUnknown: break;
    }
  }
  return U"\u2502\u2502";
}

}  // namespace sidewise
