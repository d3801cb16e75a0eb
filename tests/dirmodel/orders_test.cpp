/*
 * Checks the sorting of directory entries against a plain reference sort, down to the place where
 * entries with equal keys end up. RandomList builds tables with many equal keys and a tag on each
 * entry; ReferenceTags sorts copies of the keys and tags, SortEntries sorts the table itself, and
 * the two tag sequences must agree. ListInOrder is checked in the same way, but it returns slots
 * and must leave the table as it was. The reference has to run before SortEntries, since that
 * changes the list both start from.
 */
#include "dirmodel/orders.h"

#include <gtest/gtest.h>

#include <random>

#include "dirmodel/marks.h"

namespace sidewise {
namespace {

// The sort's steps written out plainly, recursion on both ranges, on a
// vector of (key, tag) positions 1 to n (position 0 unused).
template <typename Key>
struct Item {
  Key key;
  int tag;
};

// Equal keys may change places, so the result depends on the exact steps. Keys 2, 1, 2 with tags
// 1, 2, 3: the pivot is 1, the first exchange gives tags 2, 1, 3, and sorting positions 2 to 3
// exchanges the two equal keys, giving 2, 3, 1. Another pivot or comparison could leave different
// tags. The caller must pass lo < hi.
template <typename Key>
void ReferenceSort(std::vector<Item<Key>>& items, long lo, long hi) {
  long i = lo;
  long j = hi;
  // The pivot is a copy, because the exchanges below may move the item it came from.
  const Key pivot = items[static_cast<std::size_t>((lo + hi) / 2)].key;
  do {
    while (items[static_cast<std::size_t>(i)].key < pivot) ++i;
    while (pivot < items[static_cast<std::size_t>(j)].key) --j;
    // Equality matters: when both scans stop on the same item it is exchanged with itself and both
    // move on. With "<" alone neither would move and the loop would not end.
    if (i <= j) {
      std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) ReferenceSort(items, lo, j);
  if (i < hi) ReferenceSort(items, i, hi);
}

// A list of n entries in slots 1 to n: random keys from few values (so that
// many are equal), the tag of each entry in its attr and a unique name suffix.
DirList RandomList(std::mt19937& random, int n, int distinct) {
  DirList list;
  ClearList(list);
  // Two slots beyond the entries leave room for the head and tail sentinels.
  ReserveSlots(list, static_cast<std::size_t>(n) + 2);
  std::uniform_int_distribution<int> pick(0, distinct - 1);
  for (Slot s = 1; s <= n; ++s) {
    const std::string name(1, static_cast<char>('A' + pick(random)));
    // Stamps before the epoch too.
    const std::int64_t stamp = (pick(random) - 2) * std::int64_t{1'000'000'000};
    // The attr holds only eight bits, so tags repeat every 256 slots: slots 1 and 257 both carry
    // 1. Sizes run on both sides of zero; with 6 distinct values they are -3 to 2.
    SetEntry(list, s, name, pick(random) - distinct / 2, stamp, static_cast<std::uint8_t>(s));
    // These values only mark the slot and are no links to follow. LinkInOrder must run before the
    // list is walked.
    list[s].next = 1000 + s;  // links must stay with their slots
    list[s].prev = 2000 + s;
  }
  return list;
}

template <typename Key, typename KeyOf>
std::vector<int> ReferenceTags(const DirList& list, int lo, int hi, KeyOf keyOf) {
  // Every slot is copied, the sentinels and those outside lo to hi included, so comparing with
  // Tags also shows whether the sort moved something beyond its range.
  std::vector<Item<Key>> items(list.slots.size());
  for (Slot s = 0; s < static_cast<Slot>(list.slots.size()); ++s) {
    items[static_cast<std::size_t>(s)] = {keyOf(list[s]), list[s].attr};
  }
  // ReferenceSort exchanges before it tests its range, so an empty range such as 1 to 0 must not
  // reach it.
  if (lo < hi) ReferenceSort(items, lo, hi);
  std::vector<int> tags;
  for (const auto& item : items) tags.push_back(item.tag);
  return tags;
}

std::vector<int> Tags(const DirList& list) {
  std::vector<int> tags;
  for (const DirEntry& entry : list.slots) tags.push_back(entry.attr);
  return tags;
}

TEST(SortEntries, MakesExactlyTheExchangesOfItsStepsForEveryKey) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 600; ++round) {
    const int n = static_cast<int>(random() % 70);
    const int distinct = 1 + static_cast<int>(random() % 6);
    // The key repeats every 3 rounds and the partial range every 5, so each key is also tried on a
    // stretch that leaves the first and last entry alone.
    const SortKey key = static_cast<SortKey>(round % 3);
    DirList list = RandomList(random, n, distinct);
    // Sometimes only a stretch in the middle.
    const int lo = round % 5 == 0 && n > 4 ? 2 : 1;
    const int hi = round % 5 == 0 && n > 4 ? n - 1 : n;
    std::vector<int> expected;
    switch (key) {
      case SortKey::kName:
        expected = ReferenceTags<std::string>(list, lo, hi, [](const DirEntry& e) { return e.name; });
        break;
      case SortKey::kStamp:
        expected = ReferenceTags<std::int64_t>(list, lo, hi, [](const DirEntry& e) { return e.stamp; });
        break;
      case SortKey::kSize:
        expected = ReferenceTags<std::int64_t>(list, lo, hi, [](const DirEntry& e) { return e.size; });
        break;
    }
    SCOPED_TRACE("round " + std::to_string(round) + " n " + std::to_string(n));
    SortEntries(list, lo, hi, key);
    ASSERT_EQ(Tags(list), expected);
    for (Slot s = 1; s <= n; ++s) {
      ASSERT_EQ(list[s].next, 1000 + s);
      ASSERT_EQ(list[s].prev, 2000 + s);
    }
  }
}

TEST(SortEntries, MakesTheSameExchangesWhenALargeRangeIsSortedByManyThreads) {
  // Large enough for parts sorted by helper threads; few distinct keys, so
  // that the exchanges decide where equal keys end up.
  std::mt19937 random(99);
  for (const SortKey key : {SortKey::kName, SortKey::kStamp, SortKey::kSize}) {
    SCOPED_TRACE(static_cast<int>(key));
    // With 50 distinct values each key is shared by about 2400 entries. After an exchange pass the
    // two remaining ranges do not overlap, so the order in which threads finish them must not show
    // in the tags.
    constexpr int n = 120000;
    DirList list = RandomList(random, n, 50);
    std::vector<int> expected;
    switch (key) {
      case SortKey::kName:
        expected = ReferenceTags<std::string>(list, 1, n, [](const DirEntry& e) { return e.name; });
        break;
      case SortKey::kStamp:
        expected = ReferenceTags<std::int64_t>(list, 1, n, [](const DirEntry& e) { return e.stamp; });
        break;
      case SortKey::kSize:
        expected = ReferenceTags<std::int64_t>(list, 1, n, [](const DirEntry& e) { return e.size; });
        break;
    }
    SortEntries(list, 1, n, key);
    ASSERT_EQ(Tags(list), expected);
  }
}

TEST(SortEntries, OrdersNamesByUnsignedBytesAndStampsAsWholeSeconds) {
  DirList list;
  ClearList(list);
  ReserveSlots(list, 8);
  // "." is below "B", so "A.B" comes before "AB"; capitals come before small letters. The first
  // byte of "été" is 0xC3, last as an unsigned value but first if it were compared as signed.
  const char* names[] = {"\xc3\xa9t\xc3\xa9", "AB", "A.B", "A", "a", "B"};
  for (Slot s = 1; s <= 6; ++s) SetEntry(list, s, names[s - 1], 0, 0, 0);
  SortEntries(list, 1, 6, SortKey::kName);
  std::vector<std::string> sorted;
  for (Slot s = 1; s <= 6; ++s) sorted.push_back(list[s].name);
  EXPECT_EQ(sorted, (std::vector<std::string>{"A", "A.B", "AB", "B", "a", "\xc3\xa9t\xc3\xa9"}));

  // 2100, a second later, 1975: each compares as itself.
  SetEntry(list, 1, "late", 0, 4'102'444'800, 0);
  SetEntry(list, 2, "later", 0, 4'102'444'801, 0);
  SetEntry(list, 3, "early", 0, 170'000'000, 0);
  list[1].inode = 7;  // the identity and the mark move with the entry
  list[1].nanoseconds = 123'456'789;
  SetMarked(list, 2, true);
  SortEntries(list, 1, 3, SortKey::kStamp);
  EXPECT_EQ(list[1].name, "early");
  EXPECT_EQ(list[2].name, "late");
  EXPECT_EQ(list[2].inode, 7u);
  EXPECT_EQ(list[2].nanoseconds, 123'456'789u);
  EXPECT_EQ(list[1].nanoseconds + list[3].nanoseconds, 0u);
  EXPECT_EQ(list[3].name, "later");
  EXPECT_TRUE(list[3].marked);
  EXPECT_FALSE(list[1].marked || list[2].marked);
}

TEST(SortEntries, LeavesAnEmptyOrSingleRangeAlone) {
  DirList list;
  ClearList(list);
  SortEntries(list, 1, 0, SortKey::kName);
  SetEntry(list, 1, "only", 5, 7, 0x20);
  SortEntries(list, 1, 1, SortKey::kSize);
  EXPECT_EQ(list[1].name, "only");
  // For the range 1 to 0 the middle would be (1 + 0) / 2 = 0, the head's slot; the head must come
  // out untouched.
  EXPECT_EQ(list[0].name, "");
}

TEST(ListInOrder, SortsTheNameOrderOfLiveEntriesAndTouchesNothing) {
  std::mt19937 random(77);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(random() % 40);
    DirList list = RandomList(random, n, 4);
    SortEntries(list, 1, n, SortKey::kName);
    // Makes room above the tail, which LinkInOrder puts in slot n + 1. The new entries therefore
    // start at n + 2.
    ReserveSlots(list, static_cast<std::size_t>(n) + 12);
    LinkInOrder(list, n);
    list.count = n;
    // Take some entries out and put a few in after the head.
    for (Slot s = 1; s <= n; s += 3) {
      Unlink(list, s);
      list[s].deleted = true;
      --list.count;
    }
    for (Slot s = n + 2; s < n + 5; ++s) {
      SetEntry(list, s, " new", static_cast<std::int64_t>(s % 2), 0, static_cast<std::uint8_t>(s));
      // Each goes directly behind the head, so they end up in reverse slot order: n + 4, n + 3, n
      // + 2. They share one name, and a space sorts below the letters, so the name order still
      // holds.
      InsertAfter(list, s, 0);
      ++list.count;
    }
    const std::vector<DirEntry> before = list.slots;
    std::vector<Slot> byName;
    for (Slot s = list[0].next; list[s].next > 0; s = list[s].next) byName.push_back(s);

    const SortKey key = round % 2 == 0 ? SortKey::kStamp : SortKey::kSize;
    // The reference sorts copies of the entries, tagged by slot.
    std::vector<Item<std::int64_t>> items(byName.size() + 1);
    for (std::size_t p = 0; p < byName.size(); ++p) {
      const DirEntry& e = list[byName[p]];
      // The tag is the slot number itself, and the starting order is the linked one rather than
      // the order of slots. That start decides where equal keys end up.
      items[p + 1] = {key == SortKey::kStamp ? static_cast<std::int64_t>(e.stamp) : e.size,
                      byName[p]};
    }
    if (byName.size() > 1) ReferenceSort(items, 1, static_cast<long>(byName.size()));
    std::vector<Slot> expected;
    for (std::size_t p = 1; p < items.size(); ++p) expected.push_back(items[p].tag);

    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(ListInOrder(list, SortKey::kName), byName);
    EXPECT_EQ(ListInOrder(list, key), expected);
    EXPECT_EQ(static_cast<int>(expected.size()), list.count);
    for (std::size_t s = 0; s < before.size(); ++s) {
      ASSERT_EQ(list.slots[s].name, before[s].name);
      ASSERT_EQ(list.slots[s].next, before[s].next);
      ASSERT_EQ(list.slots[s].prev, before[s].prev);
      ASSERT_EQ(list.slots[s].deleted, before[s].deleted);
    }
  }
}

TEST(SortEntries, SortsAHundredThousandEntriesOfEveryShape) {
  constexpr Slot n = 100000;
  for (int shape = 0; shape < 4; ++shape) {
    DirList list;
    ClearList(list);
    ReserveSlots(list, static_cast<std::size_t>(n) + 2);
    std::mt19937 random(static_cast<unsigned>(shape));
    for (Slot s = 1; s <= n; ++s) {
      // The shapes are ascending, descending, all equal and random. Equal keys stop both scans at
      // each entry, so they meet in the middle and the range is halved instead of shrinking by one
      // entry at a time.
      const std::int64_t size = shape == 0   ? s
                               : shape == 1 ? n - s
                               : shape == 2 ? 7
                                            : static_cast<std::int64_t>(random());
      SetEntry(list, s, "", size, 0, 0);
    }
    SortEntries(list, 1, n, SortKey::kSize);
    // Only the order of the sizes is checked here, not the exchanges, so no reference sort is
    // needed.
    for (Slot s = 2; s <= n; ++s) ASSERT_LE(list[s - 1].size, list[s].size) << "shape " << shape;
  }
}

}  // namespace
}  // namespace sidewise
