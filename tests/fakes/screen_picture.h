#pragma once
// A picture of the whole screen, cell by cell, to look at or compare later.

#include <string>
#include <vector>

#include "platform/display.h"

namespace sidewise::testing {

// The 25 rows of 80 cells, row by row.
using Picture = std::vector<Cell>;

inline Picture Capture(const Display& display) {
  Picture cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      cells.push_back(display.Get(column, row));
  }
  return cells;
}

// The first cell where two pictures differ, as "column C row R", or "".
inline std::string FirstDifference(const Picture& a, const Picture& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      return "column " + std::to_string(i % kScreenColumns + 1) + " row " +
             std::to_string(i / kScreenColumns + 1);
    }
  }
  return "";
}

}  // namespace sidewise::testing
