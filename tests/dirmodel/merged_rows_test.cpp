/*
 * Pairs two name-sorted lists into one table of rows and checks what can be asked of it: the entry
 * on or above a row, whether a side has entries before a row, and the row a name belongs on. The
 * lists are filled first and paired second, because the rows hold slot numbers that mean something
 * only together with those two lists. Expected answers for the short lists follow from the row
 * tables written beside them.
 */
#include "dirmodel/merged_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fakes/list_builder.h"

namespace sidewise::testing {
namespace {

std::vector<EntrySpec> Names(std::initializer_list<const char*> names) {
  std::vector<EntrySpec> entries;
  for (const char* name : names) entries.push_back({name, 0, 1});
  return entries;
}

// Left A C D F; right B C F G. Rows: A-, -B, CC, D-, FF, -G.
struct Sides {
  DirList left;
  DirList right;
  PairedRows rows;
  Sides(const std::vector<EntrySpec>& l, const std::vector<EntrySpec>& r) {
    FillList(left, l, "/l/*");
    FillList(right, r, "/r/*");
    rows = PairAll(left, right);
  }
  // Slot 0 is the list's head and holds no entry, so it gets a word of its own that differs from
  // the names used here.
  [[nodiscard]] std::string NameOn(Side side, Slot slot) const {
    return slot == 0 ? "head" : std::string((side == Side::kLeft ? left : right)[slot].name);
  }
};

TEST(PairAll, OneRowPerNameWithTheHalvesThatHoldIt) {
  const Sides s(Names({"A", "C", "D", "F"}), Names({"B", "C", "F", "G"}));
  std::vector<std::string> shown;
  for (const PairedRow& row : s.rows) {
    shown.push_back((row.left != kNoEntry ? std::string(s.left[row.left].name) : "-") +
                    (row.right != kNoEntry ? std::string(s.right[row.right].name) : "-"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"A-", "-B", "CC", "D-", "FF", "-G"}));
  EXPECT_TRUE(PairAll(DirList{}, DirList{}).empty());
}

TEST(EntryAtOrAbove, FindsTheEntryOnTheRowOrTheNearestAboveElseTheHead) {
  const Sides s(Names({"A", "C", "D", "F"}), Names({"B", "C", "F", "G"}));
  struct Case {
    Side side;
    std::size_t row;
    const char* want;
  };
  // Row 3 is "D-", so the right side answers with C from row 2. Right row 0 has no right entry on
  // or above it and gives the head. Left row 40 lies past the end and counts as the last row, 5,
  // where the nearest left entry above is F on row 4.
  const Case cases[] = {
      {Side::kLeft, 0, "A"},    {Side::kLeft, 1, "A"},     {Side::kLeft, 3, "D"},
      {Side::kLeft, 5, "F"},    {Side::kLeft, 40, "F"},    {Side::kRight, 0, "head"},
      {Side::kRight, 1, "B"},   {Side::kRight, 3, "C"},    {Side::kRight, 5, "G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.side == Side::kLeft ? "left" : "right") + " row " +
                 std::to_string(c.row));
    const DirList& list = c.side == Side::kLeft ? s.left : s.right;
    EXPECT_EQ(s.NameOn(c.side, EntryAtOrAbove(s.rows, list, c.side, c.row)), c.want);
    // The span that shares the answer holds the row, and every row of it has that answer.
    const NearestEntry found = FindNearestEntry(s.rows, list, c.side, c.row);
    EXPECT_LE(found.lowest, std::min(c.row, s.rows.size() - 1));
    EXPECT_GE(found.highest, std::min(c.row, s.rows.size() - 1));
    // For left row 1 the answer A is shared by rows 0 and 1, as C takes over on row 2; a span that
    // reached row 2 would fail here.
    for (std::size_t r = found.lowest; r <= found.highest; ++r) {
      EXPECT_EQ(EntryAtOrAbove(s.rows, list, c.side, r), found.slot) << r;
    }
  }
}

TEST(EntryAtOrAbove, LooksAsFarAsTheNearestEntryEitherWay) {
  // The right side's only entry stands below a long run of left-only rows:
  // found below, its predecessor (the head) is the answer.
  std::vector<EntrySpec> left = Numbered("A", 500);
  const Sides s(left, Names({"B"}));
  // The 500 left names fill rows 0 to 499 and B gets row 500.
  EXPECT_EQ(EntryAtOrAbove(s.rows, s.right, Side::kRight, 250), 0);
  EXPECT_EQ(s.NameOn(Side::kRight, EntryAtOrAbove(s.rows, s.right, Side::kRight, 500)), "B");
  EXPECT_EQ(EntryAtOrAbove(s.rows, DirList{}, Side::kRight, 3), 0);
}

TEST(SideHasEntry, TellsWhetherTheSideHasEntriesBeforeOrFromARow) {
  const Sides s(Names({"A", "C", "D"}), Names({"B", "C", "F", "G"}));  // A- -B CC D- -F -G
  // The row itself does not count: A stands on row 0 but is "before" only from row 1 on.
  EXPECT_FALSE(SideHasEntryBefore(s.rows, s.left, Side::kLeft, 0));
  EXPECT_TRUE(SideHasEntryBefore(s.rows, s.left, Side::kLeft, 1));
  EXPECT_FALSE(SideHasEntryBefore(s.rows, s.right, Side::kRight, 1));
}

TEST(RowAtOrAfter, FindsTheRowOfANameOrWhereItWouldGo) {
  const Sides s(Names({"A", "C", "D", "F"}), Names({"B", "C", "F", "G"}));
  // "AA" falls between A on row 0 and B on row 1, so it would go to row 1; "Z" comes after
  // everything and gives 6, the number of rows.
  const std::pair<const char*, std::size_t> cases[] = {
      {"0", 0}, {"A", 0}, {"AA", 1}, {"C", 2}, {"E", 4}, {"G", 5}, {"Z", 6},
  };
  for (const auto& [name, want] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RowAtOrAfter(s.rows, s.left, s.right, name), want);
  }
}

}  // namespace
}  // namespace sidewise::testing
