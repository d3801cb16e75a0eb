#include "screen/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

constexpr std::uint8_t kNewer = kColourScheme.newerAttr;
constexpr std::uint8_t kOlder = kColourScheme.olderAttr;
constexpr std::uint8_t kNormal = kColourScheme.normalAttr;
constexpr std::uint8_t kList = kColourScheme.listAttr;
constexpr std::uint8_t kBar = kColourScheme.barAttr;
constexpr std::uint8_t kUnlike = kColourScheme.unlikeAttr;

const std::int64_t kOld = Stamp(1990, 3, 5, 14, 7, 22);
const std::int64_t kNew = Stamp(1991, 1, 1, 9, 0, 0);

std::vector<EntrySpec> Names(std::initializer_list<const char*> names, std::int64_t stamp = 0) {
  std::vector<EntrySpec> entries;
  for (const char* name : names) entries.push_back({name, stamp, 10});
  return entries;
}

// Removes the entry shown at the row of a side as a delete does, closing the
// row when the other half is empty too.
void RemoveShown(TestProgram& program, Side side, int row) {
  ProgramState& state = program.state;
  ASSERT_TRUE(ShowsEntry(state, side, row));
  // The bar stays on the list row of the operation.
  if (TakeShownEntryOff(state, side, row)) PaintBar(state, state.layout.ColumnOf(side), row);
}

// Which list rows show an entry of the side: row 6 is bit 15, row 18 bit 3.
std::uint16_t ShownRows(const ProgramState& state, Side side) {
  unsigned mask = 0;
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    if (ShowsEntry(state, side, row)) mask |= 1u << (21 - row);
  }
  return static_cast<std::uint16_t>(mask);
}

// Puts the window on the rows from `first` on, as a page key would.
void ShowRowsFrom(ProgramState& state, std::size_t first) {
  state.view.first = first;
  DrawList(state);
}

struct PageCase {
  const char* what;
  std::vector<EntrySpec> left;
  std::vector<EntrySpec> right;
  std::uint16_t leftMap;
  std::uint16_t rightMap;
};

TEST(BuildPage, FillsRowsFromTheMergeOfBothSides) {
  const std::vector<PageCase> cases = {
      {"both sides empty", {}, {}, 0x0000, 0x0000},
      {"left side empty", {}, Names({"A", "B", "C"}), 0x0000, 0xE000},
      {"right side empty", Names({"A", "B"}), {}, 0xC000, 0x0000},
      {"one side only and a pair", Names({"ALPHA", "GAMMA"}), Names({"BETA", "GAMMA"}), 0xA000,
       0x6000},
      {"exactly 13 rows", Numbered("F", 13), Numbered("F", 13), 0xFFF8, 0xFFF8},
      {"14 rows", Numbered("F", 14), Numbered("G", 0), 0xFFF8, 0x0000},
      {"more than a page on both sides", Numbered("F", 20), Numbered("F", 30), 0xFFF8, 0xFFF8},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    ShowFirstPage(program, c.left, c.right);
    ExpectViewConsistent(program);
    EXPECT_EQ(ShownRows(program.state, Side::kLeft), c.leftMap);
    EXPECT_EQ(ShownRows(program.state, Side::kRight), c.rightMap);
    EXPECT_EQ(program.state.view.first, 0u);
  }
}

TEST(BuildPage, ShortListsLeaveBlankRows) {
  TestProgram program;
  ShowFirstPage(program, Names({"A", "B"}), {});
  EXPECT_EQ(program.state.rows.size(), 2u);
  EXPECT_EQ(program.Text(1, 6, 12), "A           ");
  EXPECT_EQ(program.Text(1, 8, 39), std::string(39, ' '));
  EXPECT_TRUE(program.AttrRun(1, 8, 39, kList));
  EXPECT_TRUE(program.AttrRun(42, 6, 39, kList));
  // The divider stays.
  EXPECT_EQ(program.Text(40, 6, 2), "\u2502\u2502");
}

TEST(BuildPage, TheFourteenthRowWaitsBelowThePage) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 14), Numbered("F", 20));
  EXPECT_EQ(program.state.rows.size(), 20u);
  EXPECT_EQ(program.Text(1, 18, 4), "F013");
  EXPECT_EQ(program.state.rows[13], (PairedRow{14, 14}));
}

TEST(BuildPage, WritesTheRowTextOfEachEntry) {
  TestProgram program;
  ShowFirstPage(program, {{"README.TXT", kOld, 512}}, {});
  EXPECT_EQ(program.Text(1, 6, 39), "README.TXT   03/05/90 14:07:22      512");
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kNormal));
}

TEST(BuildPage, ALongNameOrSizeStaysInsideItsColumn) {
  TestProgram program;
  ShowFirstPage(program, {{"a-very-long-file-name.txt", kOld, 123456789012}}, {});
  EXPECT_EQ(program.Text(1, 6, 12), "a-very~e.txt");
  EXPECT_EQ(program.Text(40, 6, 2), "\u2502\u2502");
  ExpectViewConsistent(program);
}

TEST(MarkPair, PaintsTheNewerHalfNewerAndTheOtherOlder) {
  struct Case {
    const char* what;
    std::int64_t leftStamp;
    std::int64_t rightStamp;
    std::uint8_t leftAttr;
    std::uint8_t rightAttr;
  };
  const Case cases[] = {
      {"left newer", kNew, kOld, kNewer, kOlder},
      {"right newer", kOld, kNew, kOlder, kNewer},
      {"equal stamps, different sizes", kOld, kOld, kUnlike, kUnlike},
      {"left in 2050", Stamp(2050, 1, 1), Stamp(2000, 1, 1), kNewer, kOlder},
      {"right in 2107", Stamp(2043, 12, 31), Stamp(2107, 12, 31, 23, 59, 58), kOlder, kNewer},
      // Whole seconds: one second apart is a differing pair.
      {"right a second newer", kOld, kOld + 1, kOlder, kNewer},
      // Outside the years shown, each time still compares as itself.
      {"both after 2107", Stamp(2200, 1, 1), Stamp(2150, 1, 1), kNewer, kOlder},
      {"both before 1980", Stamp(1975, 1, 1), Stamp(1976, 1, 1), kOlder, kNewer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    ShowFirstPage(program, {{"PAIR", c.leftStamp, 10}, {"Z", 0, 1}},
                  {{"PAIR", c.rightStamp, 99}, {"Z", 0, 1}});
    EXPECT_TRUE(program.AttrRun(1, 6, 39, c.leftAttr));
    EXPECT_TRUE(program.AttrRun(42, 6, 39, c.rightAttr));
    EXPECT_TRUE(program.AttrRun(1, 7, 39, kNormal));
    ExpectViewConsistent(program);
  }
}

TEST(RestoreRowColour, GivesTheBarsCellsBackTheirOwnLook) {
  TestProgram program;
  // Row 6: a pair, left newer; row 7: left only; row 8: a pair of one date, two sizes.
  ShowFirstPage(program, {{"A", kNew, 1}, {"B", kOld, 1}, {"C", kOld, 1}},
                {{"A", kOld, 1}, {"C", kOld, 2}});
  ProgramState& state = program.state;
  struct Case {
    int column;
    int row;
    std::uint8_t attr;
  };
  const Case cases[] = {
      {1, 6, kNewer}, {42, 6, kOlder}, {1, 7, kNormal}, {42, 7, kList}, {1, 8, kUnlike},
      {42, 8, kUnlike}, {1, 9, kList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " row " + std::to_string(c.row));
    PaintBar(state, c.column, c.row);
    EXPECT_TRUE(program.AttrRun(c.column, c.row, 39, kBar));
    LiftBar(state, c.column, c.row);
    EXPECT_TRUE(program.AttrRun(c.column, c.row, 39, c.attr));
  }
  ExpectViewConsistent(program);
}

TEST(SlotAtRow, GivesTheEntryAtTheRowOrTheNearestAboveOrTop) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 30), Names({"F003", "F005"}));
  ProgramState& state = program.state;
  // Two rows above the page (F001, F002, both left only).
  ShowRowsFrom(state, 2);
  ExpectViewConsistent(program);
  // Left: F003 at row 6. Right: F003 (slot 1) at row 6, row 7 blank, F005 (slot 2) at row 8.
  EXPECT_EQ(SlotAtRowOf(state, Side::kLeft, 6), 3);
  EXPECT_EQ(SlotAtRowOf(state, Side::kRight, 6), 1);
  EXPECT_EQ(SlotAtRowOf(state, Side::kRight, 7), 1);
  EXPECT_EQ(SlotAtRowOf(state, Side::kRight, 8), 2);
  EXPECT_EQ(SlotAtRowOf(state, Side::kRight, 18), 2);
  EXPECT_EQ(SlotAtTop(state, kLeftColumn), 3);
  EXPECT_EQ(SlotAtTop(state, kRightColumn), 1);

  // Five rows above: row 6 of the right column is blank, so its top (F005) is the answer.
  ShowRowsFrom(state, 5);
  ExpectViewConsistent(program);
  EXPECT_EQ(SlotAtRowOf(state, Side::kRight, 6), 2);
  EXPECT_EQ(SlotAtRowOf(state, Side::kRight, 18), 2);
  EXPECT_EQ(SlotAtTop(state, kRightColumn), 2);
  // For row 18 the result is the entry before the first one below.
  EXPECT_EQ(SlotAtRowOf(state, Side::kLeft, 18), state.left[state.rows[5 + 13].left].prev);
}

TEST(RemoveFromView, TheOtherHalfOfAPairStaysUnmarkedAndNoGapCloses) {
  TestProgram program;
  ShowFirstPage(program, Names({"A", "B", "C"}, kOld), Names({"A", "B", "C"}, kNew));
  RemoveShown(program, Side::kLeft, 7);
  ProgramState& state = program.state;
  EXPECT_EQ(ShownRows(state, Side::kLeft), 0xA000);
  EXPECT_EQ(ShownRows(state, Side::kRight), 0xE000);
  EXPECT_EQ(program.Text(1, 7, 39), std::string(39, ' '));
  EXPECT_EQ(program.Text(42, 7, 1), "B");
  EXPECT_EQ(state.left[1].next, 3);  // B is out of the order
  EXPECT_EQ(state.left[3].prev, 1);
  ExpectViewConsistent(program);
}

TEST(CloseGap, PullsRowsUpAndRefillsRow18FromBelow) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 20), {});
  RemoveShown(program, Side::kLeft, 9);  // F004
  EXPECT_EQ(program.Text(1, 9, 4), "F005");
  EXPECT_EQ(program.Text(1, 18, 4), "F014");
  EXPECT_EQ(program.state.view.first, 0u);
  ScreenBar bar{true, 9, kLeftColumn, 0};
  ExpectViewConsistent(program, &bar);
}

TEST(CloseGap, AtRow18PullsUpAndKeepsTheBarOnTheNewRow) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 20), {});
  RemoveShown(program, Side::kLeft, 18);  // F013
  EXPECT_EQ(program.Text(1, 18, 4), "F014");
  ScreenBar bar{true, 18, kLeftColumn, 0};
  ExpectViewConsistent(program, &bar);
}

TEST(CloseGap, PushesRowsDownWhenOnlyEntriesAboveRemain) {
  TestProgram program;
  // 16 entries: the last page shows F004 to F016; F010 stands on row 12.
  ShowFirstPage(program, Numbered("F", 16), {});
  ProgramState& state = program.state;
  ShowRowsFrom(state, 3);
  ASSERT_EQ(program.Text(1, 18, 4), "F016");
  RemoveShown(program, Side::kLeft, 18);
  // Rows 6-17 moved down one row and row 6 was refilled from above.
  EXPECT_EQ(program.Text(1, 6, 4), "F003");
  EXPECT_EQ(program.Text(1, 18, 4), "F015");
  EXPECT_EQ(state.view.first, 2u);
  ScreenBar bar{true, 18, kLeftColumn, 0};
  ExpectViewConsistent(program, &bar);

  LiftBar(state, kLeftColumn, 18);
  RemoveShown(program, Side::kLeft, 12);  // F009
  EXPECT_EQ(program.Text(1, 6, 4), "F002");
  EXPECT_EQ(program.Text(1, 12, 4), "F008");
  EXPECT_EQ(program.Text(1, 13, 4), "F010");
  bar.row = 12;
  ExpectViewConsistent(program, &bar);
}

TEST(CloseGap, PushingDownAtRow6KeepsTheBarOnTheNewRow) {
  TestProgram program;
  ShowFirstPage(program, Numbered("F", 14), {});
  ProgramState& state = program.state;
  ShowRowsFrom(state, 1);
  RemoveShown(program, Side::kLeft, 6);  // F002
  EXPECT_EQ(program.Text(1, 6, 4), "F001");
  ScreenBar bar{true, 6, kLeftColumn, 0};
  ExpectViewConsistent(program, &bar);
}

TEST(CloseGap, TheOnlyRowOfAListClosesAndTheColumnEmpties) {
  TestProgram program;
  ShowFirstPage(program, Names({"ONLY"}), {});
  RemoveShown(program, Side::kLeft, 6);
  const ProgramState& state = program.state;
  EXPECT_TRUE(state.rows.empty());
  EXPECT_EQ(state.left[0].next, 2);  // straight to the tail sentinel
  EXPECT_EQ(program.Text(1, 6, 39), std::string(39, ' '));
  ScreenBar bar{true, 6, kLeftColumn, 0};
  ExpectViewConsistent(program, &bar);
}

TEST(CloseGap, KeepsThePairingOfTheOtherColumn) {
  TestProgram program;
  // Left entries alone between pairs; the right side has more below the page.
  std::vector<EntrySpec> left = Numbered("F", 10);
  left.push_back({"G", kOld, 1});
  std::vector<EntrySpec> right = Numbered("F", 10);
  for (EntrySpec& e : Numbered("H", 10)) right.push_back(e);
  ShowFirstPage(program, left, right);
  RemoveShown(program, Side::kLeft, 16);  // G, alone on its row
  EXPECT_EQ(program.Text(42, 16, 4), "H001");
  EXPECT_EQ(program.Text(42, 18, 4), "H003");
  ScreenBar bar{true, 16, kLeftColumn, 0};
  ExpectViewConsistent(program, &bar);
}

}  // namespace
}  // namespace sidewise::testing
