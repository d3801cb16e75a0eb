/*
 * Checks how the N and B keys step the selection bar between differing rows. Each test builds its
 * own fixture, whose constructor fills both lists and shows the first page. Two tests send keys
 * through the input handler and read back the bar, the view and the message row, while the last
 * asks the row search directly.
 */
#include "app/difference_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input.h"
#include "app/main_loop.h"
#include "screen/view.h"
#include "tests/fakes/test_keys.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

// 40 pairs F001-F040 of one date and size, but F003 (two sizes), F020 (dates
// apart) and F035 (left only): three rows differ, the first two on page one.
struct DifferenceFixture {
  TestProgram program;
  // Refers into the program member, so that member has to stay declared first.
  ProgramState& state = program.state;
  ScreenBar selection;

  DifferenceFixture() {
    std::vector<EntrySpec> left = Numbered("F", 40, 1000);
    std::vector<EntrySpec> right = Numbered("F", 40, 1000);
    for (EntrySpec& entry : left) entry.size = 5;
    for (EntrySpec& entry : right) entry.size = 5;
    left[2].size = 9;
    left[19].stamp = 5000;
    // Row 34 still exists, with its right half blank, so the row indexes after it do not shift.
    right.erase(right.begin() + 34);
    ShowFirstPage(program, left, right);
  }
  void Press(TestKey code) { HandleKey(state, program.platform, selection, code); }
  [[nodiscard]] std::size_t BarIndex() const { return RowIndexAt(state, selection.row); }
};

TEST(DifferenceKeys, NAndBWalkTheDifferingRowsBothWaysAndStopAtTheEnds) {
  DifferenceFixture f;
  f.Press('N');  // the bar was off: on, at the first differing row shown
  EXPECT_TRUE(f.selection.barOn);
  EXPECT_EQ(f.BarIndex(), 2u);
  EXPECT_EQ(f.selection.row, 8);
  f.Press('n');
  EXPECT_EQ(f.BarIndex(), 19u);
  EXPECT_EQ(f.state.view.first, 7u) << "scrolled so that the row shows at the bottom";
  // The list starts at screen row 6, so index 19 with 7 as the first index shown lands on 6 + 12 =
  // 18.
  EXPECT_EQ(f.selection.row, 18);
  f.Press('N');
  EXPECT_EQ(f.BarIndex(), 34u);
  ExpectViewConsistent(f.program, &f.selection);
  const std::size_t window = f.state.view.first;
  f.Press('N');
  EXPECT_EQ(f.BarIndex(), 34u) << "nothing moves at the end";
  EXPECT_EQ(f.state.view.first, window);
  EXPECT_EQ(f.program.Row(22).substr(0, 19), "no more differences");
  f.Press('B');
  EXPECT_EQ(f.BarIndex(), 19u);
  // Row 19 differs by date alone, with the left stamp set to 5000.
  EXPECT_NE(f.program.Row(22).find("left newer by"), std::string::npos) << f.program.Row(22);
  f.Press('b');
  EXPECT_EQ(f.BarIndex(), 2u);
  f.Press('B');
  EXPECT_EQ(f.BarIndex(), 2u);
  EXPECT_EQ(f.program.Row(22).substr(0, 19), "no more differences");
  ExpectViewConsistent(f.program, &f.selection);
}

TEST(DifferenceKeys, BWithTheBarOffStartsFromTheLastRowShownAndTheColumnStays) {
  DifferenceFixture f;
  f.Press('B');
  EXPECT_TRUE(f.selection.barOn);
  EXPECT_EQ(f.BarIndex(), 2u);
  f.Press(key::kRight);
  f.Press('N');
  EXPECT_EQ(f.BarIndex(), 19u);
  EXPECT_EQ(f.selection.column, f.state.layout.rightColumn);
  // Slots count from 1 here, so row index 19 holds slot 20.
  EXPECT_EQ(f.selection.slot, 20);
  ExpectViewConsistent(f.program, &f.selection);
}

TEST(DifferenceKeys, APairFoundTheSameIsPassedOverAndTheToleranceCounts) {
  DifferenceFixture f;
  ContentsResult same;
  same.verdict = ContentsVerdict::kSame;
  f.state.comparison.Results().Keep(f.state.left, f.state.right, 20, 20, same);
  EXPECT_EQ(DifferingRowFrom(f.state, 3, true), std::optional<std::size_t>(34));
  // Without dropping the kept verdict, row 19 would be skipped whatever the tolerance was.
  f.state.comparison.Results().ForgetAll();
  f.state.comparison.SetDates(DateTolerance{4000, false});
  EXPECT_EQ(DifferingRowFrom(f.state, 3, true), std::optional<std::size_t>(34));
  // A start beyond the 40 rows is accepted, and the backward search still finds the last
  // difference.
  EXPECT_EQ(DifferingRowFrom(f.state, 100, false), std::optional<std::size_t>(34));
  EXPECT_EQ(DifferingRowFrom(f.state, 33, false), std::optional<std::size_t>(2));
}

}  // namespace
}  // namespace sidewise::testing
