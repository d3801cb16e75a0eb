/*
 * Checks which pairs of a left and a right directory have their contents compared, and how long
 * the results stay good. Sides writes both directories to disk, and Read turns them into sorted,
 * linked lists whose slots stand for the entries. CompareAllPairs takes the pairs that
 * PairsToCompare picks and puts its findings in a PairComparisons, which Known, Find and
 * StateOfSlots then consult. The results are looked up by slot, so a test makes its files first,
 * reads them once, and changes the lists or the disk only afterwards.
 */
#include "dirmodel/compare_pairs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dirmodel/orders.h"
#include "dirmodel/read_directory.h"
#include "platform/posix/posix_files.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

using testing::TempTree;

// Both sides of the comparison: a left and a right directory on disk, read,
// sorted and linked as the program reads them.
struct Sides {
  TempTree tree;
  PosixFiles files;
  DirList left;
  DirList right;

  void Read() {
    // The path is put aside and set again around ClearList, so a side reads the same directory
    // whatever clearing does to the list.
    for (DirList* list : {&left, &right}) {
      const std::string path = list->path;
      ClearList(*list);
      list->path = path;
      const ReadResult read = ReadDirectory(files, *list);
      // Sorting comes before linking because LinkInOrder joins the slots by their number: slots 1
      // to read.count must already stand in name order.
      SortEntries(*list, 1, read.count, SortKey::kName);
      LinkInOrder(*list, read.count);
      list->count = read.count;
    }
  }

  // Only the paths are set here. The lists hold nothing useful until the test has made its files
  // and called Read.
  Sides() {
    left.path = tree.Dir("left") + "/*";
    right.path = tree.Dir("right") + "/*";
  }

  // Walks the links from the head, slot 0, and ends at the tail sentinel, whose next is not
  // positive. A name that is not there gives 0, which StateOfSlots below takes as no entry on that
  // side.
  [[nodiscard]] Slot SlotOf(const DirList& list, const std::string& name) const {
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
      // A pair must join equal names, so the left name can stand for both in the result.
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
  // As long as "left" on purpose: with equal sizes the contents have to be read, and they part at
  // the second byte, which is the differAt of 2 expected later.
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
  // Done after the last file is made, since adding an entry changes the date of its directory, and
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
  // Four names remain: c.txt differs in size already, d is a directory on both sides, h is a file
  // against a directory, and e.txt and i.txt have no partner.
  EXPECT_EQ(sides.Names(PairsToCompare(sides.left, sides.right, results)),
            (std::vector<std::string>{"a.txt", "b.txt", "f.txt", "g.txt"}));
  std::filesystem::remove(sides.tree.Path("right/f.txt"));  // gone since it was read

  std::vector<PairsProgress> heard;
  const PairsOutcome outcome =
      CompareAllPairs(sides.files, sides.left, sides.right, results,
                      {[&](const PairsProgress& progress) { heard.push_back(progress); }, {}});
  EXPECT_FALSE(outcome.stopped);
  // Three small pairs of 4 bytes and one of 307200 make 307212. The 4 bytes of f.txt count as done
  // although its right file cannot be opened, so the bytes done still reach the total.
  const std::int64_t bytes = 4 + 4 + 4 + 300 * 1024;
  EXPECT_EQ(outcome.counts, (PairsProgress{4, 4, bytes, bytes, 1, 1}));
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), outcome.counts);
  // Progress may repeat a figure but must not go back.
  for (std::size_t i = 1; i < heard.size(); ++i) {
    EXPECT_LE(heard[i - 1].bytesDone, heard[i].bytesDone);
    EXPECT_LE(heard[i - 1].pairsDone, heard[i].pairsDone);
  }

  EXPECT_EQ(sides.Known(results, "a.txt"), KnownContents::kSame);
  EXPECT_EQ(sides.Known(results, "b.txt"), KnownContents::kDiffer);
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kSame);
  // c.txt was left out of the comparison, so nothing is known of its contents, although its size
  // shows that it differs.
  EXPECT_EQ(sides.Known(results, "c.txt"), KnownContents::kUnknown);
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

  // f.txt has a result, but an unreadable one, so its state falls back on the equal size and date:
  // kEqual, not kSameContents. For e.txt and i.txt SlotOf gives 0 on the side that lacks them.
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

TEST(CompareAllPairs, AStopKeepsThePairsDoneAndALaterRunTakesTheRest) {
  Sides sides;
  MakePairs(sides);
  PairComparisons results;
  // The first two questions, for a.txt and b.txt, are answered with no and the third with yes, so
  // two pairs of 4 bytes are done: 8 bytes in all.
  int asked = 0;
  // Each small pair takes one block; the stop comes before the third pair's.
  const PairsOutcome stopped = CompareAllPairs(sides.files, sides.left, sides.right, results,
                                               {{}, [&] { return ++asked > 2; }});
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.counts.pairsDone, 2);
  EXPECT_EQ(stopped.counts.bytesDone, 8);
  EXPECT_EQ(results.Size(), 2u);
  EXPECT_EQ(sides.Known(results, "f.txt"), KnownContents::kUnknown);

  const PairsOutcome rest = CompareAllPairs(sides.files, sides.left, sides.right, results);
  EXPECT_FALSE(rest.stopped);
  // Only f.txt and g.txt are left; the results of the first run keep a.txt and b.txt out of the
  // second.
  EXPECT_EQ(rest.counts.pairsTotal, 2);
  EXPECT_EQ(sides.Known(results, "f.txt"), KnownContents::kSame);
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kSame);
}

TEST(PairComparisons, AResultGoesWhenEitherEntryChangesOrIsForgotten) {
  Sides sides;
  MakePairs(sides);
  PairComparisons results;
  (void)CompareAllPairs(sides.files, sides.left, sides.right, results);
  ASSERT_EQ(results.Size(), 4u);

  // One entry is forgotten on the left and another on the right: either side is enough to drop the
  // result of the pair, which leaves two of the four.
  results.ForgetEntry(Side::kLeft, sides.SlotOf(sides.left, "a.txt"));
  results.ForgetEntry(Side::kRight, sides.SlotOf(sides.right, "b.txt"));
  EXPECT_EQ(sides.Known(results, "a.txt"), KnownContents::kUnknown);
  EXPECT_EQ(sides.Known(results, "b.txt"), KnownContents::kUnknown);
  EXPECT_EQ(sides.Known(results, "g.txt"), KnownContents::kSame);
  EXPECT_EQ(results.Size(), 2u);

  // An entry whose size, date or inode is not what was compared has no result.
  DirEntry& g = sides.right[sides.SlotOf(sides.right, "g.txt")];
  // The entry in the list is changed, not the file. Putting the old value back brings the result
  // back, so a mismatch hides a result without erasing it.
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
