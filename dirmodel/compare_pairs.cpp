/*
 * Chooses the pairs worth comparing by merging the two lists, turns them into jobs and lets
 * background readers work through them while the calling thread polls. Job k is pair k throughout,
 * which is how a result finds its way back to its two slots. The readers are either ChecksumPairs
 * or PairReaders; one polling loop serves both and is the only place where a run's results are
 * written to the kept comparisons. ComparePair takes a single pair without that loop.
 */
#include "dirmodel/compare_pairs.h"

#include <algorithm>
#include <optional>

#include "dirmodel/checksum_pairs.h"
#include "dirmodel/pair_readers.h"
#include "dirmodel/pairing.h"
#include "dirmodel/paths.h"

namespace sidewise {

namespace {

// A link is refused even when its other attributes are those of a file, so a link beside a regular
// file is not taken by a run over all pairs.
bool RegularFile(const DirEntry& entry) {
  return (entry.attr & attr::kArchive) != 0 && !attr::IsDirectory(entry.attr) && !entry.link;
}

// Two regular files, or two symbolic links (compared by their texts).
bool Comparable(const DirEntry& left, const DirEntry& right) {
  return (left.link && right.link) || (RegularFile(left) && RegularFile(right));
}

// No separator is added between the two parts, so the directory part has to bring its own.
std::string PathOf(const DirList& list, Slot slot) {
  return DirectoryPart(list.path) + std::string(list[slot].name);
}

}  // namespace

ContentsResult ComparePair(ContentsComparer& comparer, const DirList& left, const DirList& right,
                           Slot leftSlot, Slot rightSlot, PairComparisons& results,
                           const ContentsWatch& watch) {
  // Both must be links for their texts to be compared; one link beside a file goes through Compare
  // like two files.
  const bool links = left[leftSlot].link && right[rightSlot].link;
  const std::string leftPath = PathOf(left, leftSlot);
  const std::string rightPath = PathOf(right, rightSlot);
  ContentsResult result;
  if (!links) {
    result = comparer.Compare(leftPath, rightPath, watch);
  } else if (ComparedByChecksums(comparer.FilesUsed(), leftPath, rightPath)) {
    // A side read where its files are: the lists hold the links' texts.
    result = CompareLinkTexts(LinkText(left, left[leftSlot]), LinkText(right, right[rightSlot]));
  } else {
    result = comparer.CompareLinks(leftPath, rightPath);
  }
  results.Keep(left, right, leftSlot, rightSlot, result);
  return result;
}

std::vector<std::pair<Slot, Slot>> PairsToCompare(const DirList& left, const DirList& right,
                                                  const PairComparisons& results) {
  std::vector<std::pair<Slot, Slot>> pairs;
  // Slot 0 is the head of each list, so the merge starts at the entry after it; MergeDown moves l
  // and r on with each row.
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
    // Leaves out pairs already known, so a run repeated after a stop takes up only what is left.
    if (results.Known(left, right, row.left, row.right) != KnownContents::kUnknown) continue;
    pairs.emplace_back(row.left, row.right);
  }
  return pairs;
}

namespace {

// Watches the readers of a run (PairReaders or ChecksumPairs) from this
// thread alone: it tells the progress, asks whether to stop and keeps the
// results.
template <typename Readers>
void WatchReaders(Readers& readers, std::size_t jobCount, const DirList& left,
                  const DirList& right, const std::vector<std::pair<Slot, Slot>>& pairs,
                  PairComparisons& results, const PairsWatch& watch, PairsOutcome& outcome) {
  PairsProgress& counts = outcome.counts;
  // Each result is kept once the pairs before it are done, so in row order.
  std::size_t kept = 0;
  // If pairs 0 and 2 are done but 1 is not, this keeps 0 and halts at 1; once 1 is done, a later
  // look keeps 1 and 2 together.
  const auto keepInOrder = [&] {
    for (; kept < jobCount; ++kept) {
      const std::optional<ContentsResult> result = readers.ResultOf(kept);
      if (!result) return;
      results.Keep(left, right, pairs[kept].first, pairs[kept].second, *result);
    }
  };
  const auto take = [&] {
    const ReadersTally tally = readers.Tally();
    counts.pairsDone = tally.pairsDone;
    counts.bytesDone = tally.bytesDone;
    counts.differ = tally.differ;
    counts.unreadable = tally.unreadable;
  };
  constexpr int kLookEveryMilliseconds = 10;
  bool stopAsked = false;
  // A stop does not leave the loop: it goes on until the readers have ended, so results finished
  // in the meantime are still collected. The tally and results are read after the wait, so the
  // look that sees the end also sees the final figures.
  for (;;) {
    const bool ended = readers.WaitForEnd(kLookEveryMilliseconds);
    take();
    keepInOrder();
    if (ended) break;
    if (watch.progress) watch.progress(counts);
    if (!stopAsked && watch.stopRequested && watch.stopRequested()) {
      stopAsked = true;
      readers.Stop();
    }
  }
  // After a stop, the pairs done past the first one left undone keep theirs too.
  for (std::size_t index = kept; index < jobCount; ++index) {
    if (const std::optional<ContentsResult> result = readers.ResultOf(index)) {
      results.Keep(left, right, pairs[index].first, pairs[index].second, *result);
    }
  }
  // Judged by the counts, not by stopAsked: a stop asked when 5 of 5 pairs turn out done is no
  // stop, while 3 of 5 is.
  outcome.stopped = counts.pairsDone < counts.pairsTotal;
  if (watch.progress) watch.progress(counts);
}

}  // namespace

PairsOutcome CompareAllPairs(Files& files, const DirList& left, const DirList& right,
                             PairComparisons& results, const PairsWatch& watch) {
  const std::vector<std::pair<Slot, Slot>> pairs = PairsToCompare(left, right, results);
  PairsOutcome outcome;
  PairsProgress& counts = outcome.counts;
  counts.pairsTotal = static_cast<std::int64_t>(pairs.size());
  if (pairs.empty()) return outcome;
  // The sizes of a pair are equal here, so the left one stands for both: two files of 4,096 bytes
  // add 4,096.
  for (const auto& [l, r] : pairs) counts.bytesTotal += left[l].size;

  if (ComparedByChecksums(files, left.path, right.path)) {
    // Each side's digests made where its files are, many files a command.
    std::vector<ChecksumJob> jobs;
    jobs.reserve(pairs.size());
    for (const auto& [l, r] : pairs) {
      const bool links = left[l].link && right[r].link;
      jobs.push_back({PathOf(left, l), PathOf(right, r), links,
                      links ? std::string(LinkText(left, left[l])) : std::string(),
                      links ? std::string(LinkText(right, right[r])) : std::string(),
                      left[l].size});
    }
    // Declared after the jobs it refers to, so it is destroyed, and its threads joined, before
    // they go.
    ChecksumPairs readers(files, jobs);
    WatchReaders(readers, jobs.size(), left, right, pairs, results, watch, outcome);
    // Read once the loop has seen both sides end, so no later failure can be missed.
    outcome.failure = readers.Failure();
    return outcome;
  }
  std::vector<PairJob> jobs;
  jobs.reserve(pairs.size());
  for (const auto& [l, r] : pairs) {
    jobs.push_back({PathOf(left, l), PathOf(right, r), left[l].link && right[r].link, left[l].size});
  }
  // No more readers than jobs: 8 concurrent reads allowed and 3 pairs give 3.
  PairReaders readers(files, jobs, std::min(files.ConcurrentReads(), jobs.size()));
  WatchReaders(readers, jobs.size(), left, right, pairs, results, watch, outcome);
  return outcome;
}

}  // namespace sidewise
