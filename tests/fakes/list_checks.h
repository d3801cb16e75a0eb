#pragma once
// Invariant checkers for a side's table and for the comparison view, so that
// each operation test states only what is special about it.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "dirmodel/dir_list.h"
#include "dirmodel/pairing.h"
#include "screen/program_state.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {

// The links run both ways between the sentinels, the names ascend, no slot is
// linked twice and no deleted slot at all, and count and bytesUsed agree.
inline void ExpectListConsistent(const DirList& list) {
  ASSERT_GE(list.slots.size(), 2u);
  EXPECT_EQ(list[0].prev, kListEnd) << "head sentinel";
  EXPECT_TRUE(list[0].name.empty());
  std::set<Slot> seen;
  std::int32_t count = 0;
  std::int64_t bytes = 0;
  Slot previous = 0;
  Slot s = list[0].next;
  while (true) {
    ASSERT_GT(s, 0) << "a link leaves the table";
    ASSERT_LT(static_cast<std::size_t>(s), list.slots.size()) << "a link leaves the table";
    ASSERT_TRUE(seen.insert(s).second) << "slot " << s << " is linked twice";
    EXPECT_EQ(list[s].prev, previous) << "prev of slot " << s;
    if (list[s].next == kListEnd) break;  // the tail sentinel
    EXPECT_FALSE(list[s].deleted) << "deleted slot " << s << " is linked";
    if (previous != 0) {
      EXPECT_EQ(CompareNames(list[previous].name, list[s].name), RowKind::kLeftOnly)
          << "\"" << list[previous].name << "\" before \"" << list[s].name << "\"";
    }
    ++count;
    bytes += list[s].size;
    previous = s;
    s = list[s].next;
  }
  EXPECT_TRUE(list[s].name.empty()) << "tail sentinel";
  EXPECT_EQ(list.count, count);
  EXPECT_EQ(list.bytesUsed, bytes);
}

// Each column shows, from row 6 down, exactly the entries that follow its top
// up to its below, one on each row whose bit is set, as their row texts, and
// blanks in ListAttr on every other row; pairs share a row only by name.
inline void ExpectViewConsistent(const TestProgram& program) {
  const ProgramState& state = program.state;
  std::array<std::array<Slot, kLastListRow + 1>, 2> at{};
  for (const Side side : {Side::kLeft, Side::kRight}) {
    SCOPED_TRACE(side == Side::kLeft ? "left column" : "right column");
    const DirList& list = state.List(side);
    const ColumnView& view = state.View(side);
    const int column = ColumnOfSide(side);
    EXPECT_EQ(view.rowMap & 0x7, 0);
    Slot s = list[view.top].next;
    for (int row = kFirstListRow; row <= kLastListRow; ++row) {
      const bool shown = ((view.rowMap << (row - kFirstListRow)) & 0x8000) != 0;
      if (!shown) {
        EXPECT_EQ(program.Text(column, row, kColumnWidth), std::string(kColumnWidth, ' '))
            << "row " << row;
        continue;
      }
      ASSERT_TRUE(RealForward(list, s)) << "row " << row << " shows more than the list holds";
      EXPECT_EQ(program.Text(column, row, kColumnWidth), RowText(list[s])) << "row " << row;
      at[side == Side::kLeft ? 0 : 1][static_cast<std::size_t>(row)] = s;
      s = list[s].next;
    }
    EXPECT_EQ(s, view.below) << "below";
  }
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    const Slot l = at[0][static_cast<std::size_t>(row)];
    const Slot r = at[1][static_cast<std::size_t>(row)];
    if (l != 0 && r != 0) {
      EXPECT_EQ(state.left[l].name, state.right[r].name) << "row " << row;
    }
  }
}

}  // namespace sidewise::testing
