#pragma once
// The comparison model: both sides' lists, their paired rows, the results of
// comparing contents, the marks kept while their files are not shown, the
// modes (the tree view, only the rows that differ) and the date tolerance
// that judges a pair. It applies an operation's outcome to its rows itself
// and draws nothing; it tells a listener each change of a row as it makes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "dirmodel/dir_list.h"
#include "dirmodel/marks.h"
#include "dirmodel/merged_rows.h"
#include "dirmodel/outcome.h"
#include "dirmodel/pair_comparisons.h"
#include "dirmodel/row_state.h"

namespace sidewise {

// Hears the changes that applying an outcome makes, each as it is made; the
// index is the row's index in the rows as they are at that moment.
class RowsListener {
 public:
  virtual ~RowsListener() = default;
  // The entry on the row changed (refreshed from the disk, or replaced).
  virtual void EntryChanged(const EntryRef& entry, std::size_t index);
  // The entry was put on its side's empty half of the row.
  virtual void EntryPlaced(const EntryRef& entry, std::size_t index);
  // The entry left the row; its half is empty now.
  virtual void EntryLeft(const EntryRef& entry, std::size_t index);
  // The row stood empty after the side's entry left it and was taken out.
  virtual void RowClosed(Side side, std::size_t index);
  // The renamed entry joined the row of its new name: a row of its own put in
  // when `inserted`, else the other side's entry of that name.
  virtual void EntryJoined(const EntryRef& entry, std::size_t index, bool inserted);
};

// What applying an outcome did to the rows, at its end.
struct AppliedOutcome {
  bool closed = false;                // the row of the operation was taken out
  std::optional<std::size_t> joined;  // the row a renamed entry stands on now
};

class Comparison {
 public:
  [[nodiscard]] DirList& Left() { return left_; }
  [[nodiscard]] DirList& Right() { return right_; }
  [[nodiscard]] const DirList& Left() const { return left_; }
  [[nodiscard]] const DirList& Right() const { return right_; }
  [[nodiscard]] DirList& List(Side side) { return side == Side::kLeft ? left_ : right_; }
  [[nodiscard]] const DirList& List(Side side) const {
    return side == Side::kLeft ? left_ : right_;
  }

  // The paired rows, first to last: every row of the merge, or only those that
  // differ while the view shows only differences.
  [[nodiscard]] const PairedRows& Rows() const { return rows_; }
  // The rows of the whole merge, while only differences show.
  [[nodiscard]] std::size_t AllRows() const { return allRows_; }
  // Counts the changes of the rows, so that what is remembered of them is
  // known to be stale.
  [[nodiscard]] std::uint64_t Version() const { return version_; }

  // The view of only the rows that differ ("V"): switching it pairs anew.
  [[nodiscard]] bool OnlyDifferences() const { return onlyDifferences_; }
  void SetOnlyDifferences(bool on);
  // The sides hold the whole trees below their directories, each entry named
  // by its path relative to its side ("T"); the caller reads them.
  [[nodiscard]] bool TreeView() const { return treeView_; }
  void SetTreeView(bool on) { treeView_ = on; }
  // How far apart dates may be and still count as the same.
  [[nodiscard]] const DateTolerance& Dates() const { return dates_; }
  void SetDates(const DateTolerance& dates) { dates_ = dates; }

  // What comparing the contents of pairs found.
  [[nodiscard]] PairComparisons& Results() { return results_; }
  [[nodiscard]] const PairComparisons& Results() const { return results_; }

  // Pairs both sides anew (then drops the rows that do not differ while only
  // differences show).
  void Pair();
  // No rows, before anything is read.
  void ClearRows();
  // Takes out of the rows those that no longer differ, while the view shows
  // only differences; true when any went.
  bool DropRowsThatNoLongerDiffer();

  // Both sides read again (or another pair): the marks and the results of the
  // lists shown until now wait by the whole paths of their files, the new
  // lists take back those of the files they list as before, and the rows are
  // paired anew.
  void ReplaceSides(DirList left, DirList right);
  // Forgets the marks kept of files not shown now ("-").
  void ForgetMarksLeftBehind();

  // The state of the row, with the kept results and the date tolerance.
  [[nodiscard]] RowState StateOf(const PairedRow& row) const;
  // True for a row that counts as a difference (V and its count, N and B, "+"):
  // one whose state differs, but never "." or "..", nor in the tree view a pair
  // of directories whose dates alone differ (what they hold has rows of its own).
  [[nodiscard]] bool IsDifference(const PairedRow& row) const;

  // The side's entry on the row of `index` (the last row for any index past
  // it), else the entry after which one for that row is linked into its list
  // (the head sentinel when none is before it). Rows left out while only
  // differences show are taken into account.
  [[nodiscard]] Slot EntryForRow(Side side, std::size_t index) const;

  // Applies what an operation did on the row of `index` (the row the
  // operation stood on) to the results and the rows: the results of every
  // entry that changed are forgotten; an added entry takes its side's half of
  // that row; a removed one leaves it, and a row left empty is taken out; a
  // renamed one leaves it the same way and joins the row of its new name.
  AppliedOutcome Apply(const Outcome& outcome, std::size_t index, RowsListener& listener);
  AppliedOutcome Apply(const Outcome& outcome, std::size_t index);
  // An entry just linked into its list joins the row of its name, a new row
  // when no row has that name; the index of its row.
  std::size_t JoinByName(const EntryRef& entry, RowsListener& listener);

 private:
  // The side's entry leaves the row; an empty row is taken out (true).
  bool TakeOff(const EntryRef& entry, std::size_t index, RowsListener& listener);
  [[nodiscard]] Slot NearestOnRows(Side side, std::size_t index) const;

  DirList left_;
  DirList right_;
  PairedRows rows_;
  std::size_t allRows_ = 0;
  std::uint64_t version_ = 0;
  bool onlyDifferences_ = false;
  bool treeView_ = false;
  DateTolerance dates_;
  PairComparisons results_;
  std::array<MarksLeftBehind, 2> marksLeftBehind_{};  // (left, right)
  // The last nearest entry found for a blank half of each side (left, right)
  // and the version of the rows it was found in: the next lookup starts there.
  struct RememberedEntry {
    std::uint64_t version = 0;
    NearestEntry found;
  };
  mutable std::array<RememberedEntry, 2> nearest_{};
};

}  // namespace sidewise
