#pragma once
// Comparing the contents of the pairs of both sides: one pair, or every pair
// of two files of equal size in row order, with the results kept per pair.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "dirmodel/contents_comparison.h"
#include "dirmodel/pair_comparisons.h"

namespace sidewise {

// Compares the files of a pair of entries (two symbolic links by their texts)
// and keeps the result (unless stopped).
ContentsResult ComparePair(ContentsComparer& comparer, const DirList& left, const DirList& right,
                           Slot leftSlot, Slot rightSlot, PairComparisons& results,
                           const ContentsWatch& watch = {});

// The pairs that comparing all pairs takes, in row order: two regular files,
// or two symbolic links, of one name and of equal size (different sizes differ already)
// whose contents are not known yet; a pair that could not be read is taken again.
[[nodiscard]] std::vector<std::pair<Slot, Slot>> PairsToCompare(const DirList& left,
                                                                const DirList& right,
                                                                const PairComparisons& results);

// How far comparing all pairs has come, whichever pairs were read first;
// bytes count one file of each pair.
struct PairsProgress {
  std::int64_t pairsDone = 0;
  std::int64_t pairsTotal = 0;
  std::int64_t bytesDone = 0;
  std::int64_t bytesTotal = 0;
  std::int64_t differ = 0;      // pairs found to differ
  std::int64_t unreadable = 0;  // pairs with a file that could not be read
  friend bool operator==(const PairsProgress&, const PairsProgress&) = default;
};

// Hears the progress (every few milliseconds and at the end) and may stop the
// run (asked as often); either may be empty. Both are called on the thread
// that runs CompareAllPairs.
struct PairsWatch {
  std::function<void(const PairsProgress&)> progress;
  std::function<bool()> stopRequested;
};

struct PairsOutcome {
  PairsProgress counts;
  bool stopped = false;  // the results of the pairs done before the stop are kept
  // The failure of a side's whole run of checksums (the host has no
  // sha256sum, the connection failed): its pairs not done are unreadable.
  MessageCode failure = code::kOk;
};

// Compares every pair that PairsToCompare gives, read by the file services'
// ConcurrentReads threads at once, and keeps each result (in row order) for
// its own pair, whatever order the reads finish in; a file that cannot be
// read is counted and the run goes on. After a stop, every pair that was
// compared whole keeps its result, and no other pair gets one. Where either
// side's files are compared by checksums (ComparesByChecksums), each side's
// digests are made where its files are, both sides at once.
[[nodiscard]] PairsOutcome CompareAllPairs(Files& files, const DirList& left, const DirList& right,
                                           PairComparisons& results, const PairsWatch& watch = {});

}  // namespace sidewise
