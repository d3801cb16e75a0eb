/*
 * Checks how the window of shown rows moves over the merged rows of the two sides under the arrow
 * and paging keys and the mouse wheel. Input goes through HandleKey on a TestProgram, and the
 * outcome is read as the number of rows above the page, as text and attributes on the display, or
 * as a Snapshot set against an earlier one. The random walk keeps its own count of the rows above
 * and compares it with the program's after each step, while the other tests pin down single moves
 * on fixed lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "screen/view.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_keys.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {
namespace {

// A key of the main screen with the bar off, acted on and rendered as the loop does.
void Press(TestProgram& program, TestKey key) {
  HandleKey(program.state, program.platform, key.event);
}

// The view state and the list area, to compare before and after.
struct Snapshot {
  // Comparing this and the rows as well as the cells catches a state that has drifted although the
  // screen still looks right.
  std::size_t first;
  PairedRows rows;
  std::vector<Cell> cells;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// The bounds come from the layout, so the same function serves each screen size the tests set. The
// status area below the list is left out.
Snapshot Take(const TestProgram& program) {
  Snapshot snapshot{program.state.view.first, program.state.rows, {}};
  const Layout& layout = program.state.layout;
  for (int row = kFirstListRow; row <= layout.lastListRow; ++row) {
    for (int column = 1; column <= layout.columns; ++column) {
      snapshot.cells.push_back(program.display.Get(column, row));
    }
  }
  return snapshot;
}

// Two random sides drawn from one pool of names, with stamps that sometimes
// differ, so that rows of one entry, equal pairs and marked pairs all occur.
void RandomSides(std::mt19937& random, std::vector<EntrySpec>& left,
                 std::vector<EntrySpec>& right) {
  // A pool of 0 leaves both sides empty, so a walk may also start with nothing to show.
  const int pool = std::uniform_int_distribution<int>(0, 60)(random);
  std::uniform_int_distribution<int> choice(0, 9);
  const std::int64_t stamps[] = {Stamp(1990, 1, 1), Stamp(1995, 6, 1), Stamp(2050, 1, 1)};
  left.clear();
  right.clear();
  for (int i = 0; i < pool; ++i) {
    // Starting at 1000 keeps the names equally long, so that their text order is also their number
    // order.
    const std::string name = "N" + std::to_string(1000 + i);
    const int c = choice(random);
    // Of the ten values of c, 0 to 2 put the name on the left only, 4 to 6 on the right only, and
    // 3 and 7 to 9 on both. No name is dropped. Each side draws its own stamp, so a pair may come
    // out equal or different.
    if (c < 4 || c >= 7) left.push_back({name, stamps[choice(random) % 3], i});
    if (c >= 3) right.push_back({name, stamps[choice(random) % 3], i});
  }
}

// The screen sizes of the walks and tables: 13, 14, 31 and 44 list rows.
constexpr int kScreenRowsOfPage[] = {25, 26, 43, 56};

// Takes the side's entry off the row as a delete does; the row closes when its
// other half is empty. Returns the rows above the page that the rule wants:
// the rows below move up when the side has entries below the page or none
// above it, else the rows above move down.
int RemoveAt(TestProgram& program, Side side, int row, int above) {
  // The merged rows must be read before the removal, since the rule looks at where the side's
  // entries lay then.
  ProgramState& state = program.state;
  const std::vector<MergedRow> before = MergedRows(state);
  const int page = state.layout.ListRows();
  const auto has = [&](const MergedRow& merged) {
    return merged.kind == RowKind::kBoth ||
           merged.kind == (side == Side::kLeft ? RowKind::kLeftOnly : RowKind::kRightOnly);
  };
  bool below = false;
  bool aboveHas = false;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!has(before[i])) continue;
    // Row indexes count from 0. With above 4 and a page of 13, indexes 0 to 3 are above the page,
    // 4 to 16 are shown and 17 onwards are below.
    if (static_cast<int>(i) < above) aboveHas = true;
    if (static_cast<int>(i) >= above + page) below = true;
  }
  // False means that the row stayed open, so no row moved.
  if (!TakeShownEntryOff(state, side, row)) return above;
  LiftBar(state, state.layout.ColumnOf(side), row);  // the walk has no bar
  // With above 4, an entry at index 17 keeps the result at 4; with none below but one at index 2
  // it becomes 3. When above is 0 no entry can lie above, so the result never falls below 0.
  return below || !aboveHas ? above : above - 1;
}

// Links a new entry into the side's list by name and puts it on its row, as a
// rename does; returns the rows above the page that keep the page's rows shown.
int AddByName(TestProgram& program, Side side, const std::string& name, int above) {
  ProgramState& state = program.state;
  DirList& list = state.List(side);
  const Slot slot = NewSlot(list);
  SetEntry(list, slot, name, 1, 0, 0);
  list[slot].deleted = false;
  // Finds the first entry whose name is not less than the new one, which needs a list already in
  // name order. The new entry goes in just before it, or at the end if there is none.
  Slot place = list[0].next;
  while (RealForward(list, place) && list[place].name < name) place = list[place].next;
  InsertAfter(list, slot, list[place].prev);
  ++list.count;
  RowsInView inView(state);
  state.comparison.JoinByName(EntryRef{side, slot}, inView);
  DrawList(state);
  const std::vector<MergedRow> after = MergedRows(state);
  for (std::size_t i = 0; i < after.size(); ++i) {
    // An entry that joins an existing row as its other half adds no row, so it cannot push the
    // page down.
    const bool alone = after[i].kind != RowKind::kBoth;
    const Slot own = side == Side::kLeft ? after[i].left : after[i].right;
    // The kind is checked along with the slot, so that a match counts only on a row that holds an
    // entry of this side alone. With above 5, a new row at index 4 pushes the page's top row from
    // 5 to 6, so 6 is returned. A new row at index 5 becomes the top row itself and the count
    // stays 5.
    if (own == slot && alone && after[i].kind != RowKind::kNone &&
        (after[i].kind == RowKind::kLeftOnly) == (side == Side::kLeft) &&
        static_cast<int>(i) < above) {
      return above + 1;
    }
  }
  return above;
}

TEST(Scrolling, RandomWalksOfKeysAndOperationsKeepTheWindowOnTheRows) {
  for (const int screenRows : {25, 43}) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE("rows " + std::to_string(screenRows) + " seed " + std::to_string(seed));
      // The seed is fixed and named in the trace, so a failing walk can be run again.
      std::mt19937 random(seed);
      std::vector<EntrySpec> left;
      std::vector<EntrySpec> right;
      RandomSides(random, left, right);
      TestProgram program;
      UseScreenSize(program, 80, screenRows);
      ShowFirstPage(program, left, right);
      ProgramState& state = program.state;
      const int page = state.layout.ListRows();
      int above = 0;
      for (int step = 0; step < 120; ++step) {
        const int total = static_cast<int>(MergedRows(state).size());
        // A removal can leave fewer rows than the window reaches over, hence the lower limit of 0.
        // With 20 rows, a page of 13 and 7 above, closing the row of a side's only entry leaves 19
        // rows and still 7 above, which would give -1.
        const int below = std::max(0, total - above - page);
        const int action = std::uniform_int_distribution<int>(0, 7)(random);
        SCOPED_TRACE("step " + std::to_string(step) + " action " + std::to_string(action));
        switch (action) {
          case 0: {
            // Down then Up gives every field and every cell back.
            const Snapshot before = Take(program);
            Press(program, key::kDown);
            if (below > 0) {
              // Counted for the last of the three presses: Down, Up and Down again move the window
              // by one row in all.
              ++above;
              ExpectViewConsistent(program);
              Press(program, key::kUp);
              EXPECT_TRUE(Take(program) == before);
              Press(program, key::kDown);
            } else {
              EXPECT_TRUE(Take(program) == before) << "Down with nothing below changed the view";
            }
            break;
          }
          case 1: {
            const Snapshot before = Take(program);
            Press(program, key::kUp);
            if (above > 0) {
              --above;
            } else {
              EXPECT_TRUE(Take(program) == before) << "Up on the first page changed the view";
            }
            break;
          }
          case 2:
            Press(program, key::kPgDn);
            // Never past the end: with 30 rows, a page of 13 and 10 above, 7 remain below and the
            // count becomes 17.
            above += std::min(page, below);
            break;
          case 3:
            Press(program, key::kPgUp);
            above = std::max(0, above - page);
            break;
          case 4:
            Press(program, key::kHome);
            above = 0;
            break;
          case 5:
            Press(program, key::kEnd);
            above += below;
            break;
          case 6: {
            // A shown entry of a random side leaves.
            const Side side = random() % 2 == 0 ? Side::kLeft : Side::kRight;
            std::vector<int> rows;
            for (int row = kFirstListRow; row <= state.layout.lastListRow; ++row) {
              if (ShowsEntry(state, side, row)) rows.push_back(row);
            }
            // Leaves only the switch, so the checks after it still run on the unchanged view.
            if (rows.empty()) break;
            above = RemoveAt(program, side, rows[random() % rows.size()], above);
            break;
          }
          default: {
            const Side side = random() % 2 == 0 ? Side::kLeft : Side::kRight;
            // The step number makes each name new, so the entry never pairs with another. N1005x17
            // sorts between N1005 and N1006, and numbers up to 1069 lie past the largest pool, so
            // some entries land at the end.
            const std::string name = "N" + std::to_string(1000 + random() % 70) + "x" +
                                     std::to_string(step);
            above = AddByName(program, side, name, above);
            break;
          }
        }
        ExpectViewConsistent(program);
        ASSERT_EQ(RowsAbove(state), above);
        // Failed expectations do not end the test by themselves; without this the steps after the
        // first wrong one would fail as well and hide it.
        if (HasFailure()) return;
      }
    }
  }
}

// The page has 13 rows, screen rows 6 to 18. One Down puts the second row at the top and the
// fourteenth, still a pair, at the bottom.
TEST(DownWithoutTheBar, BringsInTheNextRowAndMovesTheWindow) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 20), Numbered("F", 14));
  ProgramState& state = program.state;
  Press(program, key::kDown);
  EXPECT_EQ(program.Text(1, 6, 4), "F002");
  EXPECT_EQ(program.Text(1, 18, 4), "F014");
  EXPECT_EQ(program.Text(42, 18, 4), "F014");
  EXPECT_EQ(state.view.first, 1u);
  Press(program, key::kDown);  // F015 is on the left only
  EXPECT_EQ(program.Text(1, 18, 4), "F015");
  EXPECT_EQ(program.Text(42, 18, 39), std::string(39, ' '));
  ExpectViewConsistent(program);
}

// Right has 13 names, so the bottom row after Down has an empty right half. Up must drop that row
// on both sides together.
TEST(UpWithoutTheBar, APageWhereOnlyTheLeftEndsOnRow18StepsBackWhole) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 20), Numbered("F", 13));
  const Snapshot first = Take(program);
  Press(program, key::kDown);  // row 18: F014 on the left only
  EXPECT_EQ(program.Text(42, 18, 39), std::string(39, ' '));
  Press(program, key::kUp);
  EXPECT_TRUE(Take(program) == first);
  ExpectViewConsistent(program);
}

TEST(UpWithoutTheBar, APairBroughtInOnRow6IsMarkedLikeOneDrawnByBuildPage) {
  TestProgram program;
  std::vector<EntrySpec> left = Numbered("F", 20);
  std::vector<EntrySpec> right = Numbered("F", 20);
  left[0].stamp = Stamp(1999, 1, 1);
  right[0].stamp = Stamp(1998, 1, 1);
  ShowFirstPage(program, left, right);
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kColourScheme.newerAttr));
  EXPECT_TRUE(program.AttrRun(42, 6, 39, kColourScheme.olderAttr));
  // Moves the marked pair off the page, so that Up has to draw it anew and not just leave it
  // standing.
  Press(program, key::kDown);
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kColourScheme.normalAttr));
  Press(program, key::kUp);
  EXPECT_EQ(program.Text(1, 6, 4), "F001");
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kColourScheme.newerAttr));
  EXPECT_TRUE(program.AttrRun(42, 6, 39, kColourScheme.olderAttr));
  ExpectViewConsistent(program);
}

TEST(DownWithoutTheBar, AThirteenRowListHasNothingBelow) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 13), {});
  const Snapshot before = Take(program);
  Press(program, key::kDown);
  EXPECT_TRUE(Take(program) == before);
}

// A case of the paging keys, in pages of P rows: the entries (all on the left),
// the rows above the page before the key, the key, and the rows above after it.
struct PagingCase {
  const char* what;
  int pages;  // rows = pages * P + extra
  int extra;
  int startPages;
  int startExtra;
  int key;  // 0 PgDn, 1 PgUp, 2 Home, 3 End
  int wantPages;
  int wantExtra;
};

// Counts are given in pages plus rows, so one table holds at all four heights. In the second case
// a page of 13 means 18 rows, 5 of them below, and PgDn moves by those 5; a page of 44 means 49
// rows and the same 5.
TEST(Paging, MovesByAPageOrByWhatRemainsAtEveryHeight) {
  const PagingCase cases[] = {
      {"PgDn with more than a page below", 2, 7, 0, 0, 0, 1, 0},
      {"PgDn with 5 rows below", 1, 5, 0, 0, 0, 0, 5},
      {"PgDn with no row below", 1, 0, 0, 0, 0, 0, 0},
      {"PgDn on a short list", 0, 4, 0, 0, 0, 0, 0},
      {"PgDn on empty sides", 0, 0, 0, 0, 0, 0, 0},
      {"PgUp with more than a page above", 3, 7, 1, 7, 1, 0, 7},
      {"PgUp with 4 rows above", 2, 4, 0, 4, 1, 0, 0},
      {"PgUp on the first page", 2, 4, 0, 0, 1, 0, 0},
      {"Home from the middle", 3, 0, 1, 3, 2, 0, 0},
      {"End from the top", 2, 7, 0, 0, 3, 1, 7},
      {"End at the end", 2, 7, 1, 7, 3, 1, 7},
      {"End on a short list", 0, 4, 0, 0, 3, 0, 0},
  };
  for (const int screenRows : kScreenRowsOfPage) {
    for (const PagingCase& c : cases) {
      TestProgram program;
      UseScreenSize(program, 80, screenRows);
      const int page = program.state.layout.ListRows();
      SCOPED_TRACE(std::string(c.what) + ", pages of " + std::to_string(page));
      ShowFirstPage(program, Numbered("F", c.pages * page + c.extra), {});
      ProgramState& state = program.state;
      // Reaches the start by Down alone, and the assertion after it confirms the position, so a
      // fault in Down is not blamed on the key under test.
      for (int i = 0; i < c.startPages * page + c.startExtra; ++i) Press(program, key::kDown);
      ASSERT_EQ(RowsAbove(state), c.startPages * page + c.startExtra);
      switch (c.key) {
        case 0: Press(program, key::kPgDn); break;
        case 1: Press(program, key::kPgUp); break;
        case 2: Press(program, key::kHome); break;
        default: Press(program, key::kEnd); break;
      }
      EXPECT_EQ(RowsAbove(state), c.wantPages * page + c.wantExtra);
      ExpectViewConsistent(program);
    }
  }
}

// A full page down would begin at F014 and leave blank rows at the bottom. The window moves by 5
// and the top row is F006.
TEST(Paging, PgDnWithFiveRowsBelowPutsTheLastRowOnRow18) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 18), Numbered("F", 16));
  Press(program, key::kPgDn);
  EXPECT_EQ(program.Text(1, 18, 4), "F018");
  EXPECT_EQ(program.Text(1, 6, 4), "F006");
  EXPECT_EQ(program.Text(42, 6, 4), "F006");
  ExpectViewConsistent(program);
}

// No name is on both sides, so there are 65 rows. From 33 above, PgUp gives 20, and 32 rows then
// lie below. As a full page is free in both directions, PgDn leads back exactly.
TEST(Paging, PgUpThenPgDnReturnsToThePageBefore) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 40), Numbered("G", 25));
  ProgramState& state = program.state;
  for (int i = 0; i < 33; ++i) Press(program, key::kDown);
  const Snapshot before = Take(program);
  Press(program, key::kPgUp);
  EXPECT_EQ(RowsAbove(state), 20);
  Press(program, key::kPgDn);
  EXPECT_TRUE(Take(program) == before);
}

// The right side's 30 names cover the left's 15, giving 30 rows. With 17 below the first page,
// PgDn moves a full 13 and PgUp can undo it.
TEST(Paging, PgDnThenPgUpReturnsToTheFirstPage) {
  TestProgram program;
  ShowFirstPage(program, Numbered("A", 15), Numbered("A", 30));
  const Snapshot first = Take(program);
  Press(program, key::kPgDn);
  EXPECT_EQ(RowsAbove(program.state), 13);
  Press(program, key::kPgUp);
  EXPECT_TRUE(Take(program) == first);
}

// One notch is three rows, positive for down. In the fourth case the window goes from 10 to 7 and
// shows rows 7 to 19, so a cursor at 22 is brought to 19. In the fifth, 4 less 6 stops at 0 and
// the cursor at 6 is still shown.
TEST(Scrolling, AWheelNotchScrollsThreeRowsAndTheBarStaysOnItsEntryWhileItShows) {
  struct Case {
    const char* name;
    bool barOn;
    std::size_t first;
    std::size_t cursor;
    int notches;
    std::size_t firstAfter;
    std::size_t cursorAfter;
  };
  // 40 rows, 13 a page: the last page starts at row 27.
  const Case cases[] = {
      {"bar off, down", false, 0, 0, 1, 3, 3},
      {"the bar's entry stays shown", true, 0, 5, 1, 3, 5},
      {"the bar's entry leaves at the top: the nearest row", true, 0, 1, 1, 3, 3},
      {"the bar's entry leaves at the bottom: the nearest row", true, 10, 22, -1, 7, 19},
      {"two notches up from row 4 stop at the first row", true, 4, 6, -2, 0, 6},
      {"down at the last page changes nothing", true, 27, 30, 1, 27, 30},
      {"down near the last page stops at it", true, 26, 30, 1, 27, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram program;
    std::vector<EntrySpec> left;
    for (int i = 0; i < 40; ++i) left.push_back({"N" + std::to_string(1000 + i), 0, i});
    ShowFirstPage(program, left, {});
    ASSERT_EQ(program.state.rows.size(), 40u);
    ViewState& view = program.state.view;
    view.barOn = c.barOn;
    // Set directly and not drawn, so the list checked at the end must have been drawn by
    // HandleKey, even in the case where the window stays at 27.
    view.first = c.first;
    view.cursor = c.barOn ? c.cursor : c.first;
    HandleKey(program.state, program.platform, InputEvent::Wheel(c.notches, 10, 10));
    EXPECT_EQ(view.first, c.firstAfter);
    // With the bar off the table's cursorAfter is not checked.
    if (c.barOn) {
      EXPECT_EQ(view.cursor, c.cursorAfter);
    }
    ExpectViewConsistentButColours(program);
    // The list shows the window's first row at the top.
    EXPECT_EQ(program.Row(kFirstListRow).rfind("N" + std::to_string(1000 + c.firstAfter), 0), 0u);
  }
}

}  // namespace
}  // namespace sidewise::testing
