/*
 * Drives ScrollDown, ScrollUp and PageView on a list drawn by ShowFirstPage and compares the view
 * state and screen cells after the moves. A random walk keeps its own count of the rows above the
 * page and holds RowsAbove to it at each step, while the fixed cases pin single moves, partial
 * pages and both ends of the list. Where a move must change nothing, or a pair of moves must
 * cancel out, a Snapshot taken before is compared with one taken after.
 */
#include "screen/scrolling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "screen/view.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {
namespace {

// The list area runs from row 6 to row 18, so a page is 18 - 6 + 1 = 13 rows.
constexpr int kPage = 13;

// The view state and the list area, to compare before and after.
struct Snapshot {
  ColumnView left;
  ColumnView right;
  std::vector<Cell> cells;
  // Being defaulted, this also takes in any member added later, provided that the member's type
  // has an == of its own.
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Cells are gathered row by row over the full screen width, so the same index means the same place
// in two snapshots, and a stray write between or beside the columns shows up too.
Snapshot Take(const TestProgram& program) {
  Snapshot snapshot{program.state.leftView, program.state.rightView, {}};
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      snapshot.cells.push_back(program.display.Get(column, row));
    }
  }
  return snapshot;
}

// Two random sides drawn from one pool of names, with stamps that sometimes
// differ, so that rows of one entry, equal pairs and marked pairs all occur.
void RandomSides(std::mt19937& random, std::vector<EntrySpec>& left,
                 std::vector<EntrySpec>& right) {
  // A pool of 0 leaves both sides empty, and a pool under 14 leaves nothing to scroll, so the walk
  // also meets lists without movement.
  const int pool = std::uniform_int_distribution<int>(0, 60)(random);
  std::uniform_int_distribution<int> choice(0, 9);
  const std::int64_t stamps[] = {Stamp(1990, 1, 1), Stamp(1995, 6, 1), Stamp(2050, 1, 1)};
  left.clear();
  right.clear();
  for (int i = 0; i < pool; ++i) {
    // Counting from 1000 keeps four digits in each name, so that text order and number order
    // agree.
    const std::string name = "N" + std::to_string(1000 + i);
    // 0 to 2 puts the name on the left only, 4 to 6 on the right only, and 3 or 7 to 9 on both. No
    // name is dropped. Both halves of a pair get size i, so they can differ only in their stamps.
    const int c = choice(random);
    if (c < 4 || c >= 7) left.push_back({name, stamps[choice(random) % 3], i});
    if (c >= 3) right.push_back({name, stamps[choice(random) % 3], i});
  }
}

TEST(Scrolling, RandomWalksKeepTheViewConsistentAndMoveAsExpected) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<EntrySpec> left;
    std::vector<EntrySpec> right;
    RandomSides(random, left, right);
    TestProgram program;
    ShowFirstPage(program, left, right);
    ProgramState& state = program.state;
    // Taken once, because scrolling moves the window and leaves the entries alone.
    const int total = static_cast<int>(MergedRows(state).size());
    int above = 0;
    for (int step = 0; step < 100; ++step) {
      // The clamp serves lists shorter than a page: 4 rows with none above give 4 - 0 - 13 = -9,
      // which counts as 0 below.
      const int below = std::max(0, total - above - kPage);
      const int action = std::uniform_int_distribution<int>(0, 3)(random);
      SCOPED_TRACE("step " + std::to_string(step) + " action " + std::to_string(action));
      switch (action) {
        case 0: {
          // Down then Up gives every field and every cell back.
          const Snapshot before = Take(program);
          ScrollDown(state, true);
          if (below > 0) {
            ++above;
            ExpectViewConsistent(program);
            ScrollUp(state, true);
            EXPECT_TRUE(Take(program) == before);
            // Repeats the move just undone, so that the step ends one row further down, as `above`
            // already says.
            ScrollDown(state, true);
          } else {
            EXPECT_TRUE(Take(program) == before) << "Down with nothing below changed the view";
          }
          break;
        }
        case 1: {
          const Snapshot before = Take(program);
          ScrollUp(state, true);
          if (above > 0) {
            --above;
          } else {
            EXPECT_TRUE(Take(program) == before) << "Up on the first page changed the view";
          }
          break;
        }
        case 2:
          PageView(state, true);
          // A page key stops at the end of the list: with 20 rows and none above, 7 are below, so
          // `above` grows by 7 and not 13.
          above += std::min(kPage, below);
          break;
        default:
          PageView(state, false);
          above = std::max(0, above - kPage);
          break;
      }
      ExpectViewConsistent(program);
      ASSERT_EQ(RowsAbove(state), above);
      // The EXPECT checks don't stop the walk by themselves. Leaving here keeps one bad step from
      // causing a string of later failures, and the traces name its seed and action.
      if (HasFailure()) return;
    }
  }
}

TEST(ScrollDown, BringsInTheNextRowAndMovesTheTops) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 20), Numbered("F", 14));
  ProgramState& state = program.state;
  ScrollDown(state, true);
  EXPECT_EQ(program.Text(1, 6, 4), "F002");
  EXPECT_EQ(program.Text(1, 18, 4), "F014");
  EXPECT_EQ(program.Text(42, 18, 4), "F014");
  // F001 is in slot 1, after the head sentinel in slot 0, so `top` names the last entry above the
  // page.
  EXPECT_EQ(state.leftView.top, 1);
  EXPECT_EQ(state.rightView.top, 1);
  ScrollDown(state, true);  // F015 is on the left only
  EXPECT_EQ(program.Text(1, 18, 4), "F015");
  EXPECT_EQ(program.Text(42, 18, 39), std::string(39, ' '));
  EXPECT_EQ(state.rightView.below, 15);  // the right tail sentinel
  ExpectViewConsistent(program);
}

// `below` names the first entry under the page. Scrolling up pushes F014 off row 18, so the left
// goes from 15 back to 14. The right had a blank there and stays at its tail sentinel, 14; a step
// back would name F013, which is on the page again.
TEST(ScrollUp, OnlyTheSideShownOnRow18StepsItsBelowBack) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 20), Numbered("F", 13));
  ProgramState& state = program.state;
  ScrollDown(state, true);  // row 18: F014 on the left only
  ASSERT_EQ(state.leftView.below, 15);
  ASSERT_EQ(state.rightView.below, 14);
  ScrollUp(state, true);
  EXPECT_EQ(state.leftView.below, 14);
  EXPECT_EQ(state.rightView.below, 14);
  ExpectViewConsistent(program);
}

TEST(ScrollUp, APairBroughtInOnRow6IsMarkedLikeOneDrawnByBuildPage) {
  TestProgram program;
  std::vector<EntrySpec> left = Numbered("F", 20);
  std::vector<EntrySpec> right = Numbered("F", 20);
  left[0].stamp = Stamp(1999, 1, 1);
  right[0].stamp = Stamp(1998, 1, 1);
  ShowFirstPage(program, left, right);
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kColourScheme.newerAttr));
  EXPECT_TRUE(program.AttrRun(42, 6, 39, kColourScheme.olderAttr));
  // Takes F001 off the screen, so that ScrollUp has to colour the pair afresh. Row 6 now holds
  // F002, whose stamps are equal and which is therefore unmarked.
  ScrollDown(program.state, true);
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kColourScheme.normalAttr));
  ScrollUp(program.state, true);
  EXPECT_EQ(program.Text(1, 6, 4), "F001");
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kColourScheme.newerAttr));
  EXPECT_TRUE(program.AttrRun(42, 6, 39, kColourScheme.olderAttr));
  ExpectViewConsistent(program);
}

TEST(ScrollDown, AThirteenRowListHasNothingBelow) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 13), {});
  const Snapshot before = Take(program);
  ScrollDown(program.state, true);
  EXPECT_TRUE(Take(program) == before);
}

struct PagingCase {
  const char* what;
  int rows;        // entries, all on the left
  int startAbove;  // rows above the page before the key
  bool down;
  int wantAbove;
};

TEST(Paging, MovesByAPageOrByWhatRemains) {
  // Rows below at the start are rows - startAbove - 13, so 33 entries leave 20 and 18 leave 5.
  // Going up, 20 above becomes 20 - 13 = 7, and 4 above stops at 0.
  const PagingCase cases[] = {
      {"PgDn with 20 rows below", 33, 0, true, 13},
      {"PgDn with 5 rows below", 18, 0, true, 5},
      {"PgDn with no row below", 13, 0, true, 0},
      {"PgDn on a short list", 4, 0, true, 0},
      {"PgDn on empty sides", 0, 0, true, 0},
      {"PgUp with 20 rows above", 46, 20, false, 7},
      {"PgUp with 4 rows above", 30, 4, false, 0},
      {"PgUp on the first page", 30, 0, false, 0},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    ShowFirstPage(program, Numbered("F", c.rows), {});
    ProgramState& state = program.state;
    for (int i = 0; i < c.startAbove; ++i) ScrollDown(state, true);
    // Guards the setup: ScrollDown does nothing at the end of the list, so a case needs at least
    // startAbove + 13 rows to reach its start.
    ASSERT_EQ(RowsAbove(state), c.startAbove);
    PageView(state, c.down);
    EXPECT_EQ(RowsAbove(state), c.wantAbove);
    ExpectViewConsistent(program);
  }
}

// Of 18 rows 5 are below, so the page moves to F006 through F018. The right side ends at F016 on
// row 16, which leaves its rows 17 and 18 blank.
TEST(Paging, PgDnWithFiveRowsBelowPutsTheLastRowOnRow18) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 18), Numbered("F", 16));
  PageView(program.state, true);
  EXPECT_EQ(program.Text(1, 18, 4), "F018");
  EXPECT_EQ(program.Text(1, 6, 4), "F006");
  EXPECT_EQ(program.Text(42, 6, 4), "F006");
  ExpectViewConsistent(program);
}

// No name is shared, so there are 40 + 25 = 65 rows. From 33 above, PgUp goes to 20 and PgDn back
// to 33; both are full pages, without which the round trip would not be exact.
TEST(Paging, PgUpThenPgDnReturnsToThePageBefore) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 40), Numbered("G", 25));
  ProgramState& state = program.state;
  for (int i = 0; i < 33; ++i) ScrollDown(state, true);
  const Snapshot before = Take(program);
  PageView(state, false);
  EXPECT_EQ(RowsAbove(state), 20);
  PageView(state, true);
  EXPECT_TRUE(Take(program) == before);
}

// The second page starts at A014, so the left column shows just A014 and A015 there, and PgUp has
// to fill its blank rows again.
TEST(Paging, PgDnThenPgUpReturnsToTheFirstPage) {
  TestProgram program;
  ShowFirstPage(program, Numbered("A", 15), Numbered("A", 30));
  const Snapshot first = Take(program);
  PageView(program.state, true);
  EXPECT_EQ(RowsAbove(program.state), 13);
  PageView(program.state, false);
  EXPECT_TRUE(Take(program) == first);
}

}  // namespace
}  // namespace sidewise::testing
