#include "dirmodel/compare_pairs.h"

#include "dirmodel/pairing.h"
#include "dirmodel/paths.h"

namespace sidewise {

namespace {

bool RegularFile(const DirEntry& entry) {
  return (entry.attr & attr::kArchive) != 0 && !attr::IsDirectory(entry.attr) && !entry.link;
}

// Two regular files, or two symbolic links (compared by their texts).
bool Comparable(const DirEntry& left, const DirEntry& right) {
  return (left.link && right.link) || (RegularFile(left) && RegularFile(right));
}

std::string PathOf(const DirList& list, Slot slot) {
  return DirectoryPart(list.path) + std::string(list[slot].name);
}

}  // namespace

ContentsResult ComparePair(ContentsComparer& comparer, const DirList& left, const DirList& right,
                           Slot leftSlot, Slot rightSlot, PairComparisons& results,
                           const ContentsWatch& watch) {
  const bool links = left[leftSlot].link && right[rightSlot].link;
  const ContentsResult result =
      links ? comparer.CompareLinks(PathOf(left, leftSlot), PathOf(right, rightSlot))
            : comparer.Compare(PathOf(left, leftSlot), PathOf(right, rightSlot), watch);
  results.Keep(left, right, leftSlot, rightSlot, result);
  return result;
}

std::vector<std::pair<Slot, Slot>> PairsToCompare(const DirList& left, const DirList& right,
                                                  const PairComparisons& results) {
  std::vector<std::pair<Slot, Slot>> pairs;
  Slot l = left[0].next;
  Slot r = right[0].next;
  for (MergedRow row = MergeDown(left, right, l, r); row.kind != RowKind::kNone;
       row = MergeDown(left, right, l, r)) {
    if (row.kind != RowKind::kBoth) continue;
    const DirEntry& leftEntry = left[row.left];
    const DirEntry& rightEntry = right[row.right];
    if (!Comparable(leftEntry, rightEntry) || leftEntry.size != rightEntry.size) {
      continue;
    }
    if (results.Known(left, right, row.left, row.right) != KnownContents::kUnknown) continue;
    pairs.emplace_back(row.left, row.right);
  }
  return pairs;
}

PairsOutcome CompareAllPairs(Files& files, const DirList& left, const DirList& right,
                             PairComparisons& results, const PairsWatch& watch) {
  const std::vector<std::pair<Slot, Slot>> pairs = PairsToCompare(left, right, results);
  PairsOutcome outcome;
  PairsProgress& counts = outcome.counts;
  counts.pairsTotal = static_cast<std::int64_t>(pairs.size());
  for (const auto& [l, r] : pairs) counts.bytesTotal += left[l].size;

  const auto tell = [&] {
    if (watch.progress) watch.progress(counts);
  };
  ContentsComparer comparer(files);
  for (std::size_t next = 1; next <= pairs.size(); ++next) {
    const auto [l, r] = pairs[next - 1];
    if (next < pairs.size() && !left[pairs[next].first].link) {
      comparer.Prepare(PathOf(left, pairs[next].first), PathOf(right, pairs[next].second));
    }
    const std::int64_t bytesBefore = counts.bytesDone;
    const ContentsWatch pairWatch{[&](std::int64_t bytesDone) {
                                    counts.bytesDone = bytesBefore + bytesDone;
                                    tell();
                                  },
                                  watch.stopRequested};
    const ContentsResult result = ComparePair(comparer, left, right, l, r, results, pairWatch);
    if (result.verdict == ContentsVerdict::kStopped) {
      counts.bytesDone = bytesBefore;
      outcome.stopped = true;
      return outcome;
    }
    if (result.verdict == ContentsVerdict::kDiffer) ++counts.differ;
    if (result.verdict == ContentsVerdict::kUnreadable) ++counts.unreadable;
    ++counts.pairsDone;
    counts.bytesDone = bytesBefore + left[l].size;
    tell();
  }
  return outcome;
}

}  // namespace sidewise
