#pragma once
// How a paired row looks from its state (Comparison::StateOf): the colour of
// each half and the two divider cells, which say what a comparison of the
// contents found.

#include <cstdint>
#include <string>

#include "dirmodel/merged_rows.h"
#include "dirmodel/row_state.h"
#include "screen/program_state.h"

namespace sidewise {

// The attribute of a half of a paired row, without the bar: MarkedAttr for a
// marked entry, else the pair colours when the dates differ, UnlikeAttr when
// one date has a size or contents that differ, else NormalAttr (ListAttr for
// an empty half).
[[nodiscard]] std::uint8_t HalfAttr(const ProgramState& state, const PairedRow& row, Side side);

// The attribute of the bar on a half: MarkedBarAttr on a marked entry, else BarAttr.
[[nodiscard]] std::uint8_t BarAttrOf(const ProgramState& state, const PairedRow* row, Side side);

// The two divider cells of the row: "==" for a pair found the same, "<>" for
// one found to differ, else the divider's lines.
[[nodiscard]] std::u32string DividerCells(const ProgramState& state, const PairedRow* row);

// The attribute the frame draws the divider in.
inline constexpr std::uint8_t kDividerAttr = 0x07;

}  // namespace sidewise
