/*
 * Compares the files of two directories on disk in pairs and checks which pairs are taken, what
 * result each one gets, what progress is reported and when a kept result stops counting. The tests
 * write both trees, read them into a left and a right list, and only then delete some files, so
 * that the lists still name files that can no longer be opened. CompareAllPairs puts its results
 * into a PairComparisons, and a second run looks there for the pairs still to be done. Results are
 * looked up by the slots of the lists, which the helpers find by name.
 */
#include "dirmodel/compare_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dirmodel/orders.h"
#include "dirmodel/read_directory.h"
#include "platform/posix/posix_files.h"
#include "tests/fakes/paced_files.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

using testing::LeftPathsToCompare;
using testing::PacedFiles;
using testing::TempTree;

// Both sides of the comparison: a left and a right directory on disk, read,
// sorted and linked as the program reads them.
struct Sides {
  TempTree tree;
  PosixFiles files;
  DirList left;
  DirList right;

  // Takes in the trees as they are at this moment: files made, dated or removed later do not show
  // in the lists until it is called again.
  void Read() {
    for (DirList* list : {&left, &right}) {
      // Copied out and put back around ClearList, so the list reads the same directory whatever
      // clearing does to its path.
      const std::string path = list->path;
      ClearList(*list);
      list->path = path;
      const ReadResult read = ReadDirectory(files, *list);
      // The entries fill slots 1 to read.count. Slot 0 holds no file: it is the head of the links,
      // where SlotOf starts.
      SortEntries(*list, 1, read.count, SortKey::kName);
      LinkInOrder(*list, read.count);
      list->count = read.count;
    }
  }

  Sides() {
    left.path = tree.Dir("left") + "/*";
    right.path = tree.Dir("right") + "/*";
  }

  // Gives 0 when the list has no such name. The tests pass that 0 on as the empty half of a row:
  // "e.txt" has slot 0 on the right and must come out as kLeftOnly.
  [[nodiscard]] Slot SlotOf(const DirList& list, const std::string& name) const {
    // The walk ends at the first slot whose next is not above 0, without looking at that slot's
    // name.
    for (Slot s = list[0].next; list[s].next > 0; s = list[s].next) {
      if (list[s].name == name) return s;
    }
    return 0;
  }

  // The names of the pairs, in order.
  [[nodiscard]] std::vector<std::string> Names(
      const std::vector<std::pair<Slot, Slot>>& pairs) const {
    std::vector<std::string> names;
    for (const auto& [l, r] : pairs) {
      // Only the left name is returned, so a pair of two different names has to fail here or it
      // would go unseen.
      EXPECT_EQ(left[l].name, right[r].name);
      names.push_back(left[l].name);
    }
    return names;
  }

  [[nodiscard]] KnownContents Known(const PairComparisons& results, const std::string& name) const {
    return results.Known(left, right, SlotOf(left, name), SlotOf(right, name));
  }
};

// A left and a right directory with one pair of each kind.
void MakePairs(Sides& sides) {
  TempTree& tree = sides.tree;
  tree.File("left/a.txt", "same");
  tree.File("right/a.txt", "same");
  tree.File("left/b.txt", "left");
  // As long as "left" but with another second byte, so sizes and dates are equal and only reading
  // the files tells them apart.
  tree.File("right/b.txt", "lift");
  tree.File("left/c.txt", "short");
  tree.File("right/c.txt", "longer");  // different sizes: differ already
  tree.Dir("left/d");
  tree.Dir("right/d");
  tree.File("left/e.txt", "left only");
  tree.File("left/f.txt", "gone");
  tree.File("right/f.txt", "gone");
  tree.File("left/g.txt", std::string(300 * 1024, 'g'));  // more than one block
  tree.File("right/g.txt", std::string(300 * 1024, 'g'));
  tree.File("left/h", "file");
  tree.Dir("right/h");
  tree.File("right/i.txt", "right only");
  // One date for all, so that contents and sizes decide.
  const auto date = std::filesystem::last_write_time(tree.Path("left/a.txt"));
  // Runs after the last file is made, since adding a file changes the date of its directory, and
  // before Read, which takes the dates into the lists.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Path())) {
    std::filesystem::last_write_time(entry.path(), date);
  }
  sides.Read();
}

TEST(CompareAllPairs, ComparesEveryPairOfEqualSizeInRowOrderAndCountsWhatItCannotRead) {
  Sides sides;
  MakePairs(sides);
  PairComparisons results;
  // Left out are "c.txt" for its sizes, "d" and "h" because a directory is involved, and "e.txt"
  // and "i.txt" because they have one side only.
  EXPECT_EQ(sides.Names(PairsToCompare(sides.left, sides.right, results)),
            (std::vector<std::string>{"a.txt", "b.txt", "f.txt", "g.txt"}));
  std::filesystem::remove(sides.tree.Path("right/f.txt"));  // gone since it was read

  std::vector<PairsProgress> heard;
  const PairsOutcome outcome =
      CompareAllPairs(sides.files, sides.left, sides.right, results,
                      {[&](const PairsProgress& progress) { heard.push_back(progress); }, {}});
  EXPECT_FALSE(outcome.stopped);
  // Each pair counts the size of one of its files: 4 + 4 + 4 + 307200 = 307212. The 4 of "f.txt"
  // are in it although that pair cannot be read, so that the bytes done still reach the total.
  const std::int64_t bytes = 4 + 4 + 4 + 300 * 1024;
  // All four pairs are done, one of them differing ("b.txt") and one unreadable ("f.txt").
  EXPECT_EQ(outcome.counts, (PairsProgress{4, 4, bytes, bytes, 1, 1}));
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), outcome.counts);
  // Progress may repeat a value but must not fall back, neither in bytes nor in pairs.
  for (std::size_t i = 1; i < heard.size(); ++i) {
    EXPECT_LE(heard[i - 1].bytesDone, heard[i].bytesDone);
    EXPECT_LE(heard[i - 1].pairsDone, heard[i].pairsDone);
  }

  EXPECT_EQ(sides.Known(results, "a.txt"), KnownContents::kSame);
  EXPECT_EQ(sides.Known(results, "b.txt"), KnownContents::kDiffer);
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kSame);
  EXPECT_EQ(sides.Known(results, "c.txt"), KnownContents::kUnknown);
  // Find is used here because the failure code and the side are wanted too. It gives a null
  // pointer when no result is kept, hence the check before the result is read.
  const ContentsResult* gone =
      results.Find(sides.left, sides.right, sides.SlotOf(sides.left, "f.txt"),
                   sides.SlotOf(sides.right, "f.txt"));
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(*gone,
            (ContentsResult{ContentsVerdict::kUnreadable, 0, code::kFileNotFound, Side::kRight}));
  EXPECT_EQ(results
                .Find(sides.left, sides.right, sides.SlotOf(sides.left, "b.txt"),
                      sides.SlotOf(sides.right, "b.txt"))
                ->differAt,
            2);

  // The unreadable "f.txt" counts as kEqual: a failed read says nothing about the contents, so the
  // row is judged by size and date, which agree.
  const std::pair<const char*, RowState> states[] = {
      {"a.txt", RowState::kSameContents}, {"b.txt", RowState::kContentsDiffer},
      {"c.txt", RowState::kSizeDiffers},  {"e.txt", RowState::kLeftOnly},
      {"f.txt", RowState::kEqual},        {"h", RowState::kFileAndDirectory},
      {"i.txt", RowState::kRightOnly},
  };
  for (const auto& [name, state] : states) {
    SCOPED_TRACE(name);
    EXPECT_EQ(StateOfSlots(sides.left, sides.right, sides.SlotOf(sides.left, name),
                           sides.SlotOf(sides.right, name), results, DateTolerance{}),
              state);
  }

  // Compared again, only the pair that could not be read is taken.
  EXPECT_EQ(sides.Names(PairsToCompare(sides.left, sides.right, results)),
            (std::vector<std::string>{"f.txt"}));
}

// Sixty pairs of every kind the run meets, with the result each must get:
// the same, differing at a byte of the first or a later block, either file
// gone since it was listed, and two links by their texts.
std::map<std::string, ContentsResult> MakeManyPairs(Sides& sides) {
  TempTree& tree = sides.tree;
  std::map<std::string, ContentsResult> expected;
  std::vector<std::string> gone;
  for (int i = 0; i < 60; ++i) {
    // Numbers from 100 to 159 all have three digits, so name order is the order of i, and the map
    // returned runs in the same order as the rows.
    const std::string name = "p" + std::to_string(100 + i);
    const std::size_t size = i % 6 == 2 ? 300 * 1024 : 1000 + static_cast<std::size_t>(i) * 97;
    std::string bytes(size, '\0');
    // The pattern repeats every 251 bytes, which does not line up with blocks of a power of two,
    // and i shifts it, so bytes taken from a wrong offset or a wrong pair would not match.
    for (std::size_t b = 0; b < size; ++b) bytes[b] = static_cast<char>((b * 31 + static_cast<std::size_t>(i)) % 251);
    std::string other = bytes;
    switch (i % 6) {
      case 0: expected[name] = {ContentsVerdict::kSame}; break;
      case 1: {
        // For i = 1 the size is 1097 and the index 37, so the expected position, counted from 1,
        // is 38.
        const std::size_t at = static_cast<std::size_t>(i) * 37 % size;
        other[at] = static_cast<char>(other[at] ^ 0x40);
        expected[name] = {ContentsVerdict::kDiffer, static_cast<std::int64_t>(at) + 1};
        break;
      }
      case 2:
        // The pattern holds values from 156 to 210 at this index for the ten pairs of this case,
        // and 'x' is 120, so the byte really changes.
        other[270000] = 'x';
        expected[name] = {ContentsVerdict::kDiffer, 270001};
        break;
      case 3:
        gone.push_back("right/" + name);
        expected[name] = {ContentsVerdict::kUnreadable, 0, code::kFileNotFound, Side::kRight};
        break;
      case 4:
        gone.push_back("left/" + name);
        expected[name] = {ContentsVerdict::kUnreadable, 0, code::kFileNotFound, Side::kLeft};
        break;
      case 5: {
        const std::string text = "target-" + std::to_string(i);
        std::filesystem::create_directories(tree.Path("left"));
        std::filesystem::create_directories(tree.Path("right"));
        std::filesystem::create_symlink(text, tree.Path("left/" + name));
        // Half of the ten links agree: i = 5 gives 5 % 4 == 1 and equal texts, i = 11 gives 3 and
        // "tarjet-11" against "target-11". Those differ at the fourth letter and are equally long,
        // so the sizes do not give the difference away.
        std::filesystem::create_symlink(i % 4 == 1 ? text : "tarjet-" + std::to_string(i),
                                        tree.Path("right/" + name));
        expected[name] = i % 4 == 1 ? ContentsResult{ContentsVerdict::kSame}
                                    : ContentsResult{ContentsVerdict::kDiffer, 4};
        // Goes on with the next i, past the code below that would write regular files under the
        // names of the links.
        continue;
      }
    }
    tree.File("left/" + name, bytes);
    tree.File("right/" + name, other);
  }
  sides.Read();
  // Removed only after Read, so that the lists still hold the entries and the comparison meets the
  // missing files.
  for (const std::string& name : gone) std::filesystem::remove(tree.Path(name));
  return expected;
}

// The result kept for every pair of the tree, by name (absent: none kept).
std::map<std::string, ContentsResult> KeptResults(const Sides& sides,
                                                  const PairComparisons& results) {
  std::map<std::string, ContentsResult> kept;
  for (Slot s = sides.left[0].next; sides.left[s].next > 0; s = sides.left[s].next) {
    const std::string name(sides.left[s].name);
    // A pair without a result is left out of the map, so comparing with the expected map finds
    // missing results as well as wrong ones.
    if (const ContentsResult* result =
            results.Find(sides.left, sides.right, s, sides.SlotOf(sides.right, name))) {
      kept[name] = *result;
    }
  }
  return kept;
}

TEST(CompareAllPairs, EveryPairGetsItsOwnResultWhateverTheOrderItsReadsTake) {
  for (const std::size_t readers : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
    SCOPED_TRACE("readers " + std::to_string(readers));
    // Built afresh for each number of readers, because every run needs pairs without results.
    Sides sides;
    const std::map<std::string, ContentsResult> expected = MakeManyPairs(sides);
    PairComparisons results;
    PacedFiles files(LeftPathsToCompare(sides.left, sides.right, results), readers);
    const PairsOutcome outcome = CompareAllPairs(files, sides.left, sides.right, results);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.counts.pairsDone, 60);
    // Ten pairs differ early, ten at byte 270001 and five are links with other texts. The 20
    // unreadable ones are ten missing on the right and ten on the left.
    EXPECT_EQ(outcome.counts.differ, 25);
    EXPECT_EQ(outcome.counts.unreadable, 20);
    EXPECT_EQ(outcome.counts.bytesDone, outcome.counts.bytesTotal);
    EXPECT_EQ(KeptResults(sides, results), expected);
    const std::vector<std::size_t> order = files.Order();
    ASSERT_EQ(order.size(), 60u);
    // With one reader nothing is asked of the order. With more, an order that is not sorted shows
    // that the results were tested against reads that really overtook each other.
    if (readers > 1) {
      EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "the reads took row order";
    }
  }
}

TEST(CompareAllPairs, AStopKeepsThePairsDoneAndALaterRunTakesTheRest) {
  Sides sides;
  const std::map<std::string, ContentsResult> expected = MakeManyPairs(sides);
  // The first six pairs are compared; the others wait until the stop has
  // been asked for and then meet it.
  PairComparisons results;
  PacedFiles files(LeftPathsToCompare(sides.left, sides.right, results), 3, 6);
  bool stopping = false;
  std::int64_t heardDone = 0;
  // The sixth finished pair sets heardDone to 6, the next question about stopping then answers
  // true and sets stopping, and only a progress report after that releases the waiting reads.
  // Released sooner, a seventh pair could finish before the stop.
  const PairsWatch watch{[&](const PairsProgress& progress) {
                           heardDone = progress.pairsDone;
                           if (stopping) files.Release();
                         },
                         [&] { return stopping = heardDone >= 6; }};
  const PairsOutcome stopped = CompareAllPairs(files, sides.left, sides.right, results, watch);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.counts.pairsDone, 6);
  std::map<std::string, ContentsResult> firstSix;
  // The map is sorted by name as the rows are, so these are p100 to p105, with one unreadable pair
  // of each side and a pair of links among them.
  for (auto it = expected.begin(); firstSix.size() < 6; ++it) firstSix.insert(*it);
  EXPECT_EQ(KeptResults(sides, results), firstSix) << "never a result for a pair not compared";
  std::int64_t bytes = 0;
  for (const auto& [name, result] : firstSix) {
    bytes += sides.left[sides.SlotOf(sides.left, name)].size;
  }
  EXPECT_EQ(stopped.counts.bytesDone, bytes);

  // Made after the first run, because the paths it is given depend on the results kept by then.
  PacedFiles again(LeftPathsToCompare(sides.left, sides.right, results), 3);
  const PairsOutcome rest = CompareAllPairs(again, sides.left, sides.right, results);
  EXPECT_FALSE(rest.stopped);
  // 60 pairs less the 6 done are 54, and p103 and p104 are taken again because their files could
  // not be read.
  EXPECT_EQ(rest.counts.pairsTotal, 56) << "the rest and the two unreadable pairs";
  EXPECT_EQ(KeptResults(sides, results), expected);
}

TEST(PairComparisons, AResultGoesWhenEitherEntryChangesOrIsForgotten) {
  Sides sides;
  MakePairs(sides);
  PairComparisons results;
  (void)CompareAllPairs(sides.files, sides.left, sides.right, results);
  // The unreadable "f.txt" has a kept result too, which is why there are four.
  ASSERT_EQ(results.Size(), 4u);

  // One entry is forgotten on the left and one on the right: either is enough to drop the result
  // of the pair. Those of "f.txt" and "g.txt" remain.
  results.ForgetEntry(Side::kLeft, sides.SlotOf(sides.left, "a.txt"));
  results.ForgetEntry(Side::kRight, sides.SlotOf(sides.right, "b.txt"));
  EXPECT_EQ(sides.Known(results, "a.txt"), KnownContents::kUnknown);
  EXPECT_EQ(sides.Known(results, "b.txt"), KnownContents::kUnknown);
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kSame);
  EXPECT_EQ(results.Size(), 2u);

  // An entry whose size, date or inode is not what was compared has no result.
  DirEntry& g = sides.right[sides.SlotOf(sides.right, "g.txt")];
  // The result is not thrown away by this, it just does not match the entry any longer: with the
  // old size back, it counts again.
  g.size += 1;
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kUnknown);
  g.size -= 1;
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kSame);
  g.stamp += 1;
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kUnknown);
  g.stamp -= 1;
  g.inode += 1;  // a copy onto it, of the same size and date
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kUnknown);

  results.ForgetAll();
  EXPECT_EQ(results.Size(), 0u);
}

}  // namespace
}  // namespace sidewise
