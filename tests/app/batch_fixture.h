#pragma once
// Two sides of real files, the program on them and the main loop's keys, for
// the commands on many entries and their undo.

#include <initializer_list>
#include <string>
#include <vector>

#include "dirmodel/marks.h"
#include "tests/app/pair_fixture.h"

namespace sidewise::testing {

// Two sides, the program on them and the main loop's keys.
struct Batch : Pair {
  // The right side's directory may lie on another file system.
  explicit Batch(const std::string& rightBase = "") : sides("/tmp", rightBase) {}
  Sides sides;
  Loaded& l = loaded;

  void Load() { Pair::Load(sides.Dir(Side::kLeft) + "*.*", sides.Dir(Side::kRight) + "*.*"); }
  using Pair::Keys;
  void Keys(std::initializer_list<TestKey> codes, Platform& platform) {
    for (const TestKey code : codes) HandleKey(state, platform, selection, code);
  }
  void Mark(Side side, const std::vector<std::string>& names) {
    DirList& list = state.List(side);
    for (const std::string& name : names) {
      const int row = l.Row(side, name);
      ASSERT_NE(row, 0) << name;
      SetMarked(list, SlotAtRowOf(state, side, row), true);
    }
  }
  [[nodiscard]] std::string DetailRow() const {
    return Trimmed(l.program.Text(1, state.layout.detailRow, kScreenColumns));
  }
};

}  // namespace sidewise::testing
