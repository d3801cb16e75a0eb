/*
 * Pairs two lists into rows and checks how the rows, the marks and the kept comparison results
 * follow changes to the lists. For a single change, a helper first alters a DirList the way a file
 * operation would, then an Outcome naming the altered entry goes to Apply, which brings the rows
 * up to date and tells a listener what happened to them. That order matters, since the Outcome
 * says which entry changed and how, but does not change the list itself. Other tests swap in whole
 * new lists or hide the rows without differences, and look at what survives.
 */
#include "dirmodel/comparison.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dirmodel/marks.h"
#include "tests/fakes/list_builder.h"

namespace sidewise::testing {
namespace {

// Only the difference between the two dates matters: entries get kOld unless a test wants one side
// newer.
const std::int64_t kOld = Stamp(1990, 3, 5, 14, 7, 22);
const std::int64_t kNew = Stamp(1991, 1, 1, 9, 0, 0);

// All entries get the same date and size, so a pair of equal names counts as kEqual until a
// comparison result says more.
std::vector<EntrySpec> Names(std::initializer_list<const char*> names) {
  std::vector<EntrySpec> entries;
  for (const char* name : names) entries.push_back({name, kOld, 1});
  return entries;
}

// The entries get their slots in the order given, starting at 1, which one test below relies on
// when it names slots directly.
DirList Listed(const std::vector<EntrySpec>& entries, const std::string& path) {
  DirList list;
  FillList(list, entries, path);
  return list;
}

// A comparison of two lists, paired.
Comparison Of(const std::vector<EntrySpec>& left, const std::vector<EntrySpec>& right,
              const std::string& leftPath = "/l/*", const std::string& rightPath = "/r/*") {
  Comparison comparison;
  comparison.ReplaceSides(Listed(left, leftPath), Listed(right, rightPath));
  return comparison;
}

// Gives 0, the head of the links, when the name is not linked in the list, which is also the case
// after TakeOut.
Slot SlotOf(const DirList& list, std::string_view name) {
  for (Slot slot = list[0].next; RealForward(list, slot); slot = list[slot].next) {
    if (list[slot].name.View() == name) return slot;
  }
  return 0;
}

// The rows as "left-right" names, "-" for an empty half: "A-", "CC", "-B".
std::vector<std::string> RowNames(const Comparison& comparison) {
  std::vector<std::string> names;
  for (const PairedRow& row : comparison.Rows()) {
    const auto half = [&](Side side) {
      const Slot slot = row.Of(side);
      // An empty half has kNoEntry for its slot, which must not be used as an index into the list.
      return slot == kNoEntry ? std::string("-") : std::string(comparison.List(side)[slot].name);
    };
    names.push_back(half(Side::kLeft) + half(Side::kRight));
  }
  return names;
}

// The changes the comparison reports, in order, as text.
class Recorder final : public RowsListener {
 public:
  // Each call is kept as one text of event, side and row, such as "left L3", so a test can compare
  // the whole sequence, order included. The row index is noted as it is at the time of the call,
  // so it already counts rows closed or inserted by earlier calls.
  void EntryChanged(const EntryRef& entry, std::size_t index) override {
    Say("changed", entry.side, index);
  }
  void EntryPlaced(const EntryRef& entry, std::size_t index) override {
    Say("placed", entry.side, index);
  }
  void EntryLeft(const EntryRef& entry, std::size_t index) override {
    Say("left", entry.side, index);
  }
  void RowClosed(Side side, std::size_t index) override { Say("closed", side, index); }
  // The flag tells whether a new row was made for the entry or it filled the empty half of one
  // already there.
  void EntryJoined(const EntryRef& entry, std::size_t index, bool inserted) override {
    Say(inserted ? "inserted" : "joined", entry.side, index);
  }
  std::vector<std::string> said;

 private:
  void Say(const char* what, Side side, std::size_t index) {
    said.push_back(std::string(what) + (side == Side::kLeft ? " L" : " R") + std::to_string(index));
  }
};

// Takes the entry out of its list, as an operation does when its file has gone.
void TakeOut(DirList& list, Slot slot) {
  // The slot is unlinked and flagged but keeps its number, so the EntryRef in the outcome can
  // still name it when Apply runs.
  Unlink(list, slot);
  list[slot].deleted = true;
  --list.count;
}

// Renames the entry and links it at its new place in name order.
void RenameInList(DirList& list, Slot slot, std::string_view name) {
  // Unlinked first, so that the walk below does not meet the entry itself under its new name.
  Unlink(list, slot);
  SetName(list, slot, name);
  Slot before = 0;
  // Stops at the last entry that sorts before the new name. Renaming D to B among "..", A and C
  // stops at A, and B is linked between A and C. If no entry sorts before it, `before` stays 0 and
  // the entry becomes the first.
  while (RealForward(list, list[before].next) && NameBefore(list[list[before].next].name, name)) {
    before = list[before].next;
  }
  InsertAfter(list, slot, before);
}

// Links a new entry of the name into the list after `after`.
Slot AddToList(DirList& list, std::string_view name, Slot after) {
  // The place is taken as given, so the caller has to pass an `after` that keeps the list in name
  // order.
  const Slot slot = NewSlot(list);
  SetEntry(list, slot, name, 1, kOld, attr::kArchive);
  list[slot].deleted = false;
  InsertAfter(list, slot, after);
  ++list.count;
  return slot;
}

// The outcome of removing the side's entry of the name from its list.
Outcome Removed(Comparison& comparison, Side side, std::string_view name) {
  DirList& list = comparison.List(side);
  // Looked up before the entry is taken out, since SlotOf follows the links and would not find it
  // afterwards.
  const Slot slot = SlotOf(list, name);
  TakeOut(list, slot);
  Outcome outcome;
  outcome.removed = EntryRef{side, slot};
  return outcome;
}

// The outcome of renaming the left entry of the name.
Outcome Renamed(Comparison& comparison, std::string_view name, std::string_view to) {
  const Slot slot = SlotOf(comparison.Left(), name);
  // The entry keeps its slot under the new name, so the slot found before the rename is right for
  // the outcome as well.
  RenameInList(comparison.Left(), slot, to);
  Outcome outcome;
  outcome.renamed = EntryRef{Side::kLeft, slot};
  return outcome;
}

TEST(ComparisonOutcome, ChangesTheRowsAsTheScreenShowsThem) {
  struct Case {
    const char* what;
    std::function<Outcome(Comparison&)> operation;
    std::size_t index;              // the row of the operation
    std::vector<std::string> rows;  // after the ".." row
    std::vector<std::string> said;
    bool closed;
    std::optional<std::size_t> joined;
  };
  // The rows at the start are 0 "..-", 1 "A-", 2 "-B", 3 "CC" and 4 "D-". Renaming D to B empties
  // row 4, which closes, and then fills the left half of row 2, so `joined` is 2. Renaming C to
  // "0" leaves "-C" standing, so nothing closes, and the new row goes in at 1 and moves the others
  // down.
  const std::vector<Case> cases = {
      {"the left half of a pair leaves, the row stays",
       [](Comparison& c) { return Removed(c, Side::kLeft, "C"); }, 3,
       {"A-", "-B", "-C", "D-"}, {"left L3"}, false, std::nullopt},
      {"the only half leaves, the row closes",
       [](Comparison& c) { return Removed(c, Side::kLeft, "D"); }, 4,
       {"A-", "-B", "CC"}, {"left L4", "closed L4"}, true, std::nullopt},
      {"a copy fills the empty half",
       [](Comparison& c) {
         Outcome outcome;
         // D goes in after C, the last entry on the right, and the row "D-" that waits at index 4
         // becomes "DD".
         outcome.added = EntryRef{Side::kRight, AddToList(c.Right(), "D", SlotOf(c.Right(), "C"))};
         return outcome;
       },
       4, {"A-", "-B", "CC", "DD"}, {"placed R4"}, false, std::nullopt},
      {"a rename onto the other side's name joins its row",
       [](Comparison& c) { return Renamed(c, "D", "B"); }, 4,
       {"A-", "BB", "CC"}, {"left L4", "closed L4", "joined L2"}, true, 2u},
      {"a rename to a new name gets a row of its own",
       [](Comparison& c) { return Renamed(c, "D", "E"); }, 4,
       {"A-", "-B", "CC", "E-"}, {"left L4", "closed L4", "inserted L4"}, true, 4u},
      {"a rename out of a pair leaves the other half and gets a row above",
       [](Comparison& c) { return Renamed(c, "C", "0"); }, 3,
       {"0-", "A-", "-B", "-C", "D-"}, {"left L3", "inserted L1"}, false, 1u},
      {"a refresh changes no row",
       [](Comparison& c) {
         Outcome outcome;
         outcome.refreshed = EntryRef{Side::kLeft, SlotOf(c.Left(), "C")};
         return outcome;
       },
       3, {"A-", "-B", "CC", "D-"}, {"changed L3"}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Row 0 is ".." on the left, so that indices start past it.
    Comparison comparison = Of(Names({"..", "A", "C", "D"}), Names({"B", "C"}));
    ASSERT_EQ(RowNames(comparison), (std::vector<std::string>{"..-", "A-", "-B", "CC", "D-"}));
    // Changes the list only; the rows are still the old ones until Apply is called.
    const Outcome outcome = c.operation(comparison);
    Recorder recorder;
    const AppliedOutcome applied = comparison.Apply(outcome, c.index, recorder);
    std::vector<std::string> rows = RowNames(comparison);
    // The expected rows leave out "..", but the indices in `said` and `joined` still count it: row
    // 3 is the third expected row.
    rows.erase(rows.begin());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(recorder.said, c.said);
    EXPECT_EQ(applied.closed, c.closed);
    EXPECT_EQ(applied.joined, c.joined);
  }
}

TEST(ComparisonOutcome, AnEntryThatChangedLosesWhatComparingFound) {
  Comparison comparison = Of(Names({"A", "B"}), Names({"A", "B"}));
  // Slots 1 and 2 are A and B on both sides, in the order in which the lists were filled.
  comparison.Results().Keep(comparison.Left(), comparison.Right(), 1, 1,
                            ContentsResult{ContentsVerdict::kSame});
  comparison.Results().Keep(comparison.Left(), comparison.Right(), 2, 2,
                            ContentsResult{ContentsVerdict::kSame});
  Outcome outcome;
  outcome.replaced = EntryRef{Side::kRight, 2};
  static_cast<void>(comparison.Apply(outcome, 1));
  EXPECT_EQ(comparison.StateOf(comparison.Rows()[0]), RowState::kSameContents);
  // B has lost its result, so its row is judged by date and size again, which are equal. A was not
  // named in the outcome and keeps its result.
  EXPECT_EQ(comparison.StateOf(comparison.Rows()[1]), RowState::kEqual);
}

TEST(ComparisonReplaceSides, KeepsMarksAndResultsOfTheFilesListedAgain) {
  Comparison comparison = Of(Names({"A", "B", "C"}), Names({"A", "B", "C"}));
  DirList& left = comparison.Left();
  comparison.Results().Keep(left, comparison.Right(), SlotOf(left, "A"),
                            SlotOf(comparison.Right(), "A"), ContentsResult{ContentsVerdict::kSame});
  comparison.Results().Keep(left, comparison.Right(), SlotOf(left, "C"),
                            SlotOf(comparison.Right(), "C"),
                            ContentsResult{ContentsVerdict::kDiffer, 1});
  SetMarked(left, SlotOf(left, "B"), true);

  // Read again: a new name first moves every slot; C's right file is another
  // file now, of the same size and date.
  DirList right = Listed(Names({"0", "A", "B", "C"}), "/r/*");
  // Size and date still agree, so the inode alone has to show that the old result is not about
  // this file.
  right[SlotOf(right, "C")].inode = 7;
  comparison.ReplaceSides(Listed(Names({"0", "A", "B", "C"}), "/l/*"), std::move(right));
  EXPECT_EQ(RowNames(comparison), (std::vector<std::string>{"00", "AA", "BB", "CC"}));
  const PairedRows& rows = comparison.Rows();
  EXPECT_EQ(comparison.StateOf(rows[1]), RowState::kSameContents) << "A keeps its result";
  EXPECT_EQ(comparison.StateOf(rows[3]), RowState::kEqual) << "C's file changed";
  EXPECT_TRUE(comparison.Left()[SlotOf(comparison.Left(), "B")].marked);
  // The mark has moved with the name from one slot to another and is counted once in the new list.
  EXPECT_EQ(comparison.Left().markedCount, 1);

  // Into another directory and back: the mark waits for its file meanwhile.
  comparison.ReplaceSides(Listed(Names({"X"}), "/l/sub/*"), Listed(Names({"X"}), "/r/sub/*"));
  EXPECT_EQ(comparison.Left().markedCount, 0);
  comparison.ReplaceSides(Listed(Names({"A", "B"}), "/l/*"), Listed(Names({"A", "B"}), "/r/*"));
  EXPECT_TRUE(comparison.Left()[SlotOf(comparison.Left(), "B")].marked);
  // The result for A has come through the stay in the other directory as well.
  EXPECT_EQ(comparison.StateOf(comparison.Rows()[0]), RowState::kSameContents);

  // "-" forgets the marks kept away, not those shown.
  comparison.ReplaceSides(Listed(Names({"X"}), "/l/sub/*"), Listed(Names({"X"}), "/r/sub/*"));
  // Called while the lists of "sub" are shown, so the mark of B is one of those kept away and does
  // not come back with its directory.
  comparison.ForgetMarksLeftBehind();
  comparison.ReplaceSides(Listed(Names({"A", "B"}), "/l/*"), Listed(Names({"A", "B"}), "/r/*"));
  EXPECT_EQ(comparison.Left().markedCount, 0);
}

TEST(ComparisonOnlyDifferences, KeepsTheRowsThatDifferAndDropsThoseThatNoLongerDo) {
  std::vector<EntrySpec> left = Names({".", "..", "A", "B", "C"});
  std::vector<EntrySpec> right = Names({".", "..", "A", "B", "D"});
  left[0].stamp = kNew;  // "." and ".." never count
  left[3].stamp = kNew;  // B newer on the left
  Comparison comparison = Of(left, right);
  comparison.SetOnlyDifferences(true);
  EXPECT_EQ(RowNames(comparison), (std::vector<std::string>{"BB", "C-", "-D"}));
  // Counts the hidden rows too: ".", "..", A, B, C and D.
  EXPECT_EQ(comparison.AllRows(), 6u);
  // Nothing has changed since the rows were filtered, so there is none to drop and the answer is
  // false.
  EXPECT_FALSE(comparison.FollowChanges());

  // B copied over: the right one now has the left one's date.
  const Slot b = SlotOf(comparison.Right(), "B");
  // The list is changed first, as the copy would do it, and row 0 in the call of Apply below is
  // "BB" among the rows shown.
  comparison.Right()[b].stamp = kNew;
  Outcome outcome;
  outcome.replaced = EntryRef{Side::kRight, b};
  static_cast<void>(comparison.Apply(outcome, 0));
  EXPECT_TRUE(comparison.FollowChanges());
  EXPECT_EQ(RowNames(comparison), (std::vector<std::string>{"C-", "-D"}));

  // The entry a row's blank half links after is found by name past the rows left out.
  EXPECT_EQ(comparison.EntryForRow(Side::kRight, 0), b);
  EXPECT_EQ(comparison.EntryForRow(Side::kLeft, 1), SlotOf(comparison.Left(), "C"));

  comparison.SetOnlyDifferences(false);
  EXPECT_EQ(comparison.Rows().size(), 6u);
}

TEST(ComparisonOnlyDifferences, DirectoriesOfTheTreeDifferByWhatTheyHoldNotTheirDates) {
  // The directories differ in date only, and the one file in them is the same on both sides.
  std::vector<EntrySpec> left = {{"d", kNew, 0, attr::kDirectory}, {"d/f", kOld, 1}};
  std::vector<EntrySpec> right = {{"d", kOld, 0, attr::kDirectory}, {"d/f", kOld, 1}};
  Comparison comparison = Of(left, right);
  EXPECT_TRUE(comparison.IsDifference(comparison.Rows()[0]));
  comparison.SetTreeView(true);
  EXPECT_FALSE(comparison.IsDifference(comparison.Rows()[0]));
  comparison.SetOnlyDifferences(true);
  // Neither "d" nor "d/f" is a difference in the tree view, so no row is left.
  EXPECT_TRUE(comparison.Rows().empty());
}

}  // namespace
}  // namespace sidewise::testing
