/*
 * Chooses the colours and divider cells of one paired row from the marks, the dates and the
 * comparison's findings. The functions read the state without changing it, and the order of the
 * tests in HalfAttr is the order of precedence.
 */
#include "screen/row_look.h"

#include "dirmodel/pairing.h"

namespace sidewise {

std::uint8_t HalfAttr(const ProgramState& state, const PairedRow& row, Side side) {
  const ColourScheme& colours = state.colours;
  const Slot own = row.Of(side);
  if (own == kNoEntry) return colours.listAttr;
  // The mark is tested before the partner, so a marked entry without a counterpart still shows as
  // marked.
  if (state.List(side)[own].marked) return colours.markedAttr;
  const Slot other = row.Of(OtherSide(side));
  if (other == kNoEntry) return colours.normalAttr;
  // A header of the tree view's differences: a directory row shown only for
  // what it holds, in the normal colour.
  if (state.comparison.HeaderRows() > 0 && !state.comparison.IsDifference(row)) {
    return colours.normalAttr;
  }
  const DirEntry& ownEntry = state.List(side)[own];
  const DirEntry& otherEntry = state.List(OtherSide(side))[other];
  if (!SameDate(ownEntry, otherEntry, state.comparison.Dates())) {
    // The half's own entry goes in first whichever side it is on, so "left" here means this half,
    // not the left list.
    return LeftIsNewer(ownEntry.stamp, otherEntry.stamp) ? colours.newerAttr : colours.olderAttr;
  }
  switch (state.comparison.StateOf(row)) {
    case RowState::kSizeDiffers:
    case RowState::kContentsDiffer:
    case RowState::kFileAndDirectory: return colours.unlikeAttr;
    default: return colours.normalAttr;
  }
}

std::uint8_t BarAttrOf(const ProgramState& state, const PairedRow* row, Side side) {
  // A null row or an empty half counts as unmarked; these tests must come before the slot is used
  // as an index.
  const bool marked = row != nullptr && row->Of(side) != kNoEntry &&
                      state.List(side)[row->Of(side)].marked;
  return marked ? state.colours.markedBarAttr : state.colours.barAttr;
}

std::u32string DividerCells(const ProgramState& state, const PairedRow* row) {
  if (row != nullptr && row->left != kNoEntry && row->right != kNoEntry) {
    switch (state.comparison.Results().Known(state.left, state.right, row->left, row->right)) {
      case KnownContents::kSame: return U"==";
      case KnownContents::kDiffer: return U"<>";
      case KnownContents::kUnknown: break;
    }
  }
  return U"\u2502\u2502";
}

}  // namespace sidewise
