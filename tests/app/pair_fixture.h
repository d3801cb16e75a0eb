#pragma once
// Two directories of a temporary tree loaded as the sides of a program in
// memory, the main loop's keys on them, and what a test reads back of the
// list area, the counts and the bar.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/detail_line.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "tests/fakes/test_keys.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {

// Two directories of a temporary tree loaded as the sides, and the main
// loop's keys on them.
struct Pair {
  TempTree tree;
  Loaded loaded;
  ScreenBar selection;
  ProgramState& state = loaded.program.state;

  // Reads both sides, their whole trees when `trees` is set.
  void Load(const std::string& left, const std::string& right, bool trees = false) {
    state.left.path = left;
    state.right.path = right;
    state.comparison.SetTreeView(trees);
    ReadSides(state, loaded.platform);
    ASSERT_EQ(state.startError, 0);
    DrawFrame(state);
    ShowFromFirstRow(state);
    ShowCounts(state, loaded.platform);
  }
  void Keys(std::initializer_list<TestKey> codes) {
    for (const TestKey code : codes) HandleKey(state, loaded.platform, selection, code);
  }
  // Shows the bar and puts it on the side's row of the name.
  void BarOn(Side side, const std::string& name) {
    if (!selection.barOn) Keys({key::kF5});
    LiftBar(state, selection.column, selection.row);
    selection.column = state.layout.ColumnOf(side);
    selection.row = loaded.Row(side, name);
    ASSERT_NE(selection.row, 0) << name;
    selection.slot = SlotAtRowOf(state, side, selection.row);
    PaintBar(state, selection.column, selection.row);
    ShowDetail(state, selection);
  }
  // The name on the side's half of the bar's row.
  [[nodiscard]] std::string BarName() const {
    const Side side = state.layout.SideAt(selection.column);
    if (!ShowsEntry(state, side, selection.row)) return "";
    return std::string(state.List(side)[SlotAtRowOf(state, side, selection.row)].name);
  }
  [[nodiscard]] std::vector<std::string> Names(Side side) const {
    std::vector<std::string> names;
    for (int row = kFirstListRow; row <= state.layout.lastListRow; ++row) {
      if (ShowsEntry(state, side, row)) {
        names.emplace_back(state.List(side)[SlotAtRowOf(state, side, row)].name);
      }
    }
    return names;
  }
  [[nodiscard]] std::string Count(Side side, int line = 0) const {
    const int column = side == Side::kLeft ? state.layout.leftNumbers : state.layout.rightNumbers;
    return Trimmed(loaded.program.Text(column, state.layout.statusRow + line, 12));
  }
  [[nodiscard]] std::string PathsRow() const { return loaded.program.Row(state.layout.pathRow); }
};

using Names = std::vector<std::string>;

}  // namespace sidewise::testing
