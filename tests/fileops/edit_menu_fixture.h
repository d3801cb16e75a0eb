#pragma once
// A program with two real directories for the tests of the options menu and
// the edit: the sides are filled from the files on disk and shown as a page,
// and every key read records the screen and the message of the box on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/view.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/screen_picture.h"
#include "tests/fakes/temp_tree.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {

struct TwoSides {
  TwoSides() {
    tree.Dir("L");
    tree.Dir("R");
  }

  TempTree tree;
  TestProgram base;
  RecordingKeyboard keyboard{base.display};
  Platform platform = base.PlatformWith(keyboard);
  ProgramState state{platform};

  [[nodiscard]] std::string Dir(Side side) const {
    return tree.Path(side == Side::kLeft ? "L" : "R") + "/";
  }

  // Fills a side with the named entries as they stand on disk.
  void Fill(Side side, const std::vector<std::string>& names) {
    std::vector<EntrySpec> entries;
    for (const std::string& name : names) {
      FoundEntry found;
      EXPECT_EQ(base.files.Lookup(Dir(side) + name, found), code::kOk) << name;
      entries.push_back({name, found.stamp, found.size, found.attr});
    }
    FillList(state.List(side), entries, Dir(side) + "*.*");
  }

  // Shows the first page with the bar on a row of a column.
  void Show(int barColumn = kLeftColumn, int barRow = kFirstListRow) {
    ShowFromFirstRow(state);
    PaintBar(state, barColumn, barRow);
  }

  // The slot of a name on a side, 0 when it is not linked.
  [[nodiscard]] Slot SlotOf(Side side, const std::string& name) const {
    const DirList& list = state.List(side);
    for (Slot slot = list[0].next; slot > 0 && list[slot].next != kListEnd;
         slot = list[slot].next) {
      if (list[slot].name == name) return slot;
    }
    return 0;
  }
};

}  // namespace sidewise::testing
