#include "dirmodel/orders.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>

#include "dirmodel/name_order.h"

namespace sidewise {

namespace {

// A part of at least this many positions may be sorted by a thread of its
// own beside the rest.
constexpr std::int64_t kLeastForHelper = 16384;

// The threads that may help one sort: half the cores (the other side sorts
// at the same time), less the sort's own thread.
unsigned SortHelpers() {
  return std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u) - 1;
}

// Sorts positions lo to hi. keyOf(position) gives the key, exchange(a, b)
// swaps two positions. The steps: i = lo, j = hi, the pivot the key of
// (lo + hi) / 2 taken once; scan i up while its key is smaller than the
// pivot and j down while the pivot is smaller than its key; exchange when
// i <= j and step both; until i > j; then sort lo..j and i..hi. The two
// ranges are apart, so sorting the smaller one first by recursion and the
// larger one in this loop performs the same exchanges with a stack depth
// of at most log2 of the number of positions; for the same reason a large
// smaller range may be sorted by a helper thread meanwhile (`helpers` of them
// may still be started below this call), with the same outcome.
template <typename KeyOf, typename Exchange>
void HoareSort(std::int64_t lo, std::int64_t hi, const KeyOf& keyOf, const Exchange& exchange,
               unsigned helpers = 0) {
  std::vector<std::jthread> started;  // joined when this call ends
  const auto sortPart = [&](std::int64_t from, std::int64_t to) {
    if (from >= to) return;
    if (helpers > 0 && to - from >= kLeastForHelper) {
      const unsigned given = (helpers - 1) / 2;
      try {
        started.emplace_back(
            [from, to, given, &keyOf, &exchange] { HoareSort(from, to, keyOf, exchange, given); });
        helpers -= given + 1;
        return;
      } catch (const std::system_error&) {
        helpers = 0;  // no thread to be had: this one sorts it
      }
    }
    HoareSort(from, to, keyOf, exchange);
  };
  while (lo < hi) {
    const auto pivot = keyOf(lo + (hi - lo) / 2);
    std::int64_t i = lo;
    std::int64_t j = hi;
    do {
      while (keyOf(i) < pivot) ++i;
      while (pivot < keyOf(j)) --j;
      if (i <= j) {
        if (i != j) exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      sortPart(lo, j);
      lo = i;
    } else {
      sortPart(i, hi);
      hi = j;
    }
  }
}

// A name as a sort key: it sorts in the name order.
struct NameKey {
  std::string_view text;
  friend bool operator<(NameKey a, NameKey b) { return NameBefore(a.text, b.text); }
};

void ExchangeData(DirEntry& a, DirEntry& b) {
  std::swap(a.name, b.name);
  std::swap(a.size, b.size);
  std::swap(a.stamp, b.stamp);
  std::swap(a.nanoseconds, b.nanoseconds);
  std::swap(a.inode, b.inode);
  std::swap(a.device, b.device);
  std::swap(a.attr, b.attr);
  std::swap(a.link, b.link);
  std::swap(a.marked, b.marked);
  std::swap(a.deleted, b.deleted);
}

// Sorts positions lo to hi of anything whose entry at a position is
// entryAt(position), by the key.
template <typename EntryAt, typename Exchange>
void SortByKey(std::int64_t lo, std::int64_t hi, SortKey key, const EntryAt& entryAt,
               const Exchange& exchange) {
  switch (key) {
    case SortKey::kName:
      HoareSort(lo, hi, [&](std::int64_t p) { return NameKey{entryAt(p).name.View()}; },
                exchange, SortHelpers());
      break;
    case SortKey::kStamp:
      HoareSort(lo, hi, [&](std::int64_t p) { return entryAt(p).stamp; }, exchange,
                SortHelpers());
      break;
    case SortKey::kSize:
      HoareSort(lo, hi, [&](std::int64_t p) { return entryAt(p).size; }, exchange,
                SortHelpers());
      break;
  }
}

}  // namespace

void SortEntries(DirList& list, Slot lo, Slot hi, SortKey key) {
  const auto entryAt = [&list](std::int64_t p) -> const DirEntry& {
    return list[static_cast<Slot>(p)];
  };
  const auto exchange = [&list](std::int64_t a, std::int64_t b) {
    ExchangeData(list[static_cast<Slot>(a)], list[static_cast<Slot>(b)]);
  };
  SortByKey(lo, hi, key, entryAt, exchange);
}

std::vector<Slot> ListInOrder(const DirList& list, SortKey key) {
  std::vector<Slot> order;
  order.reserve(static_cast<std::size_t>(list.count));
  for (Slot s = list[0].next; RealForward(list, s); s = list[s].next) order.push_back(s);
  if (key == SortKey::kName) return order;
  // Positions 1 to count of the sequence are order[0] to order[count - 1].
  const auto entryAt = [&](std::int64_t p) -> const DirEntry& {
    return list[order[static_cast<std::size_t>(p - 1)]];
  };
  const auto exchange = [&order](std::int64_t a, std::int64_t b) {
    std::swap(order[static_cast<std::size_t>(a - 1)], order[static_cast<std::size_t>(b - 1)]);
  };
  SortByKey(1, static_cast<std::int64_t>(order.size()), key, entryAt, exchange);
  return order;
}

}  // namespace sidewise
