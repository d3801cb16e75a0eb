#pragma once
// The program run in memory on two real directories, with Safety off so that
// nothing is asked, and the row of a name on its left side.

#include <string>

#include "app/read_sides.h"
#include "bench/null_platform.h"
#include "screen/view.h"

namespace sidewise::bench {

struct ProgramOnSides {
  NullPlatform services;
  Platform& platform = services.platform;
  ProgramState state{platform};

  ProgramOnSides(const std::string& left, const std::string& right) {
    state.left.path = left + "/*.*";
    state.right.path = right + "/*.*";
    state.safety = false;
    ReadSides(state, platform);
    ShowFromFirstRow(state);
  }

  // The list row on which the left side shows the name, 0 when none.
  [[nodiscard]] int LeftRowOf(const std::string& name) const {
    for (int row = kFirstListRow; row <= state.layout.lastListRow; ++row) {
      if (ShowsEntry(state, Side::kLeft, row) &&
          state.left[SlotAtRowOf(state, Side::kLeft, row)].name == name) {
        return row;
      }
    }
    return 0;
  }
};

}  // namespace sidewise::bench
