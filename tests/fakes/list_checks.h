#pragma once
// The invariant checker of a side's table, so that each operation test states
// only what is special about it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dirmodel/dir_list.h"
#include "dirmodel/pairing.h"

namespace sidewise::testing {

// The links run both ways between the sentinels, the names ascend, no slot is
// linked twice and no deleted slot at all, count and bytesUsed agree, and so
// do the marked count and bytes, with no mark on a slot that holds no entry.
inline void ExpectListConsistent(const DirList& list) {
  ASSERT_GE(list.slots.size(), 2u);
  EXPECT_EQ(list[0].prev, kListEnd) << "head sentinel";
  EXPECT_TRUE(list[0].name.empty());
  std::set<Slot> seen;
  std::int32_t count = 0;
  std::int64_t bytes = 0;
  std::int32_t markedCount = 0;
  std::int64_t markedBytes = 0;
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
    if (list[s].marked) {
      ++markedCount;
      markedBytes += list[s].size;
    }
    previous = s;
    s = list[s].next;
  }
  EXPECT_TRUE(list[s].name.empty()) << "tail sentinel";
  EXPECT_EQ(list.count, count);
  EXPECT_EQ(list.bytesUsed, bytes);
  EXPECT_EQ(list.markedCount, markedCount) << "marks change through SetMarked only";
  EXPECT_EQ(list.markedBytes, markedBytes);
  for (std::size_t slot = 0; slot < list.slots.size(); ++slot) {
    EXPECT_TRUE(!list.slots[slot].marked || seen.contains(static_cast<Slot>(slot)))
        << "slot " << slot << " is marked but holds no entry";
  }
}

}  // namespace sidewise::testing
