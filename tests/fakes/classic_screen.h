#pragma once
// The places of the 80 x 25 screen that most tests draw on, by name.

#include "dirmodel/dir_list.h"

namespace sidewise::testing {

inline constexpr int kLastListRow = 18;
inline constexpr int kRightColumn = 42;
inline constexpr int kColumnWidth = 39;
inline constexpr int kPageRows = 13;

[[nodiscard]] inline Side SideOfColumn(int column) {
  return column < 40 ? Side::kLeft : Side::kRight;
}
[[nodiscard]] inline int ColumnOfSide(Side side) { return side == Side::kLeft ? 1 : kRightColumn; }

}  // namespace sidewise::testing
