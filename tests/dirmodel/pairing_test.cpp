/*
 * Merges two linked, name-sorted lists into rows, once from the top and once from the bottom, and
 * requires the same rows both ways. ListOf prepares a side by sorting, linking and counting, in
 * that order; the walks then follow the links and collect rows until the merge reports none left.
 * Hand-written cases fix the order of names, and random sides check that the directions agree and
 * that names strictly rise.
 */
#include "dirmodel/pairing.h"

#include <gtest/gtest.h>

#include <random>

#include "dirmodel/name_order.h"
#include "dirmodel/orders.h"

namespace sidewise {
namespace {

DirList ListOf(const std::vector<std::string>& names) {
  DirList list;
  ClearList(list);
  const Slot n = static_cast<Slot>(names.size());
  ReserveSlots(list, names.size() + 2);
  for (Slot s = 1; s <= n; ++s) SetEntry(list, s, names[static_cast<std::size_t>(s - 1)], 0, 0, 0);
  SortEntries(list, 1, n, SortKey::kName);
  LinkInOrder(list, n);
  // RowsUp finds the tail through the count, as slot count + 1, so it has to match what was
  // linked.
  list.count = n;
  return list;
}

using Row = std::pair<std::string, std::string>;  // left name, right name ("" empty half)

std::vector<Row> RowsDown(const DirList& left, const DirList& right) {
  std::vector<Row> rows;
  Slot l = left[0].next;
  Slot r = right[0].next;
  for (;;) {
    // The call moves l and r past the entries it returns; the loop relies on that to get to the
    // end.
    const MergedRow row = MergeDown(left, right, l, r);
    if (row.kind == RowKind::kNone) break;
    // On a one-sided row the other slot is not read, and an empty string marks the missing half.
    rows.emplace_back(row.kind == RowKind::kRightOnly ? "" : std::string(left[row.left].name),
                      row.kind == RowKind::kLeftOnly ? "" : std::string(right[row.right].name));
  }
  return rows;
}

std::vector<Row> RowsUp(const DirList& left, const DirList& right) {
  std::vector<Row> rows;
  Slot l = left.count + 1;  // the tail sentinels' prev are the last entries
  Slot r = right.count + 1;
  l = left[l].prev;
  r = right[r].prev;
  for (;;) {
    const MergedRow row = MergeUp(left, right, l, r);
    if (row.kind == RowKind::kNone) break;
    // Rows arrive last first, so each goes to the front and the result can be compared directly
    // with RowsDown.
    rows.emplace(rows.begin(), row.kind == RowKind::kRightOnly ? "" : std::string(left[row.left].name),
                 row.kind == RowKind::kLeftOnly ? "" : std::string(right[row.right].name));
  }
  return rows;
}

TEST(Merge, PairsEqualNamesOnOneRowAndListsTheUnionInOrder) {
  struct Case {
    std::vector<std::string> left, right;
    std::vector<Row> rows;
  };
  // Names go by bytes, so "A" precedes "a" and "-x" precedes ".". The exception is "/": by plain
  // bytes "a-b" would come before "a/b", but here "a/b" follows "a" at once, which keeps a
  // directory and its contents together.
  const Case cases[] = {
      {{}, {}, {}},
      {{"B", "A"}, {}, {{"A", ""}, {"B", ""}}},
      {{}, {"A"}, {{"", "A"}}},
      {{"ALPHA", "GAMMA"}, {"BETA", "GAMMA"}, {{"ALPHA", ""}, {"", "BETA"}, {"GAMMA", "GAMMA"}}},
      {{".", "..", "-x", "a"}, {"..", ".", "b"},
       {{"-x", ""}, {".", "."}, {"..", ".."}, {"a", ""}, {"", "b"}}},
      {{"a", "A"}, {"A"}, {{"A", "A"}, {"a", ""}}},
      // Tree rows: a directory, then everything below it, then the names
      // that only begin like it ("/" ranks below every other byte).
      {{"a.b", "a", "a-b", "a/b", "a/b/c"}, {"a/b", "a-b", "a", "a/c"},
       {{"a", "a"}, {"a/b", "a/b"}, {"a/b/c", ""}, {"", "a/c"}, {"a-b", "a-b"}, {"a.b", ""}}},
      // A subtree on one side only stays whole between its neighbours.
      {{"css", "css/x", "css/y/z", "index"}, {"css", "index", "index/q"},
       {{"css", "css"}, {"css/x", ""}, {"css/y/z", ""}, {"index", "index"}, {"", "index/q"}}},
      {{"b", "b!"}, {"b/", "b!/c"}, {{"b", ""}, {"", "b/"}, {"b!", ""}, {"", "b!/c"}}},
  };
  for (const Case& c : cases) {
    const DirList left = ListOf(c.left);
    const DirList right = ListOf(c.right);
    EXPECT_EQ(RowsDown(left, right), c.rows);
    EXPECT_EQ(RowsUp(left, right), c.rows);
  }
}

TEST(Merge, GivesTheSameRowsDownwardAndUpwardForRandomSides) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> names[2];
    for (auto& side : names) {
      const int n = static_cast<int>(random() % 12);
      for (int i = 0; i < n; ++i) {
        std::string name = std::string(1, static_cast<char>('a' + random() % 5));
        // The added character is a point, a slash or a zero. With five letters that makes only 20
        // possible names, so the sides often share some, and the special rank of "/" is exercised.
        if (random() % 2) name += static_cast<char>('.' + random() % 3);
        // A name may stand only once in a list, so repeats are dropped and a side can end up
        // shorter than n.
        if (std::find(side.begin(), side.end(), name) == side.end()) side.push_back(name);
      }
    }
    const DirList left = ListOf(names[0]);
    const DirList right = ListOf(names[1]);
    const std::vector<Row> down = RowsDown(left, right);
    EXPECT_EQ(RowsUp(left, right), down);
    for (std::size_t i = 1; i < down.size(); ++i) {
      // A row's name comes from whichever half is filled. As the order must be strict, a name
      // shown on two neighbouring rows instead of being paired also fails.
      const std::string& a = down[i - 1].first.empty() ? down[i - 1].second : down[i - 1].first;
      const std::string& b = down[i].first.empty() ? down[i].second : down[i].first;
      EXPECT_TRUE(NameBefore(a, b)) << a << " before " << b;
    }
  }
}

}  // namespace
}  // namespace sidewise
