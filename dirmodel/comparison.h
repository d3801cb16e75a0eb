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
#include <string>
#include <utility>
#include <vector>

#include "dirmodel/dir_list.h"
#include "dirmodel/exclude_patterns.h"
#include "dirmodel/marks.h"
#include "dirmodel/merged_rows.h"
#include "dirmodel/held_text.h"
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

  // The paired rows shown, first to last: every row of the merge, or only
  // those that differ while the view shows only differences.
  [[nodiscard]] const PairedRows& Rows() const { return rows_; }
  // The rows of the whole merge, as counted when the rows that differ were
  // last followed.
  [[nodiscard]] std::size_t AllRows() const { return allRows_; }
  // Counts the changes of the rows, so that what is remembered of them is
  // known to be stale.
  [[nodiscard]] std::uint64_t Version() const { return version_; }

  // The view of only the rows that differ ("V"): switching it judges only
  // the rows changed since the last judgement.
  [[nodiscard]] bool OnlyDifferences() const { return onlyDifferences_; }
  void SetOnlyDifferences(bool on);
  // The sides hold the whole trees below their directories, each entry named
  // by its path relative to its side ("T"); the caller reads them.
  [[nodiscard]] bool TreeView() const { return treeView_; }
  void SetTreeView(bool on);
  // How far apart dates may be and still count as the same.
  [[nodiscard]] const DateTolerance& Dates() const { return dates_; }
  void SetDates(const DateTolerance& dates);

  // The filter of the rows ("F"): only the rows whose name (a path, in the
  // tree view) holds the text, or matches it when it is a shell pattern
  // ("*.txt"), show; capitals and small letters count alike while the text
  // has no capital. Empty: every row. Works with the view of only differences.
  [[nodiscard]] const std::string& Filter() const { return filter_; }
  void SetFilter(std::string filter);
  // True while the rows shown are a part of the merge: only differences, a filter.
  [[nodiscard]] bool Subset() const { return onlyDifferences_ || !filter_.empty(); }
  // True when the row passes the filter.
  [[nodiscard]] bool PassesFilter(const PairedRow& row) const;
  // In the tree view, only differences show with the directory rows above
  // each (headers: never a difference themselves); how many rows shown are
  // such headers.
  [[nodiscard]] std::size_t HeaderRows() const { return OnlyDifferences() ? headerRows_ : 0; }

  // The patterns that leave entries out of both sides' reads (applied at the next read).
  [[nodiscard]] const ExcludePatterns& Excludes() const { return excludes_; }
  void SetExcludes(ExcludePatterns excludes) { excludes_ = std::move(excludes); }

  // What comparing the contents of pairs found.
  [[nodiscard]] PairComparisons& Results() { return results_; }
  [[nodiscard]] const PairComparisons& Results() const { return results_; }

  // Pairs both sides anew and judges each row (then shows only the rows that
  // differ while only differences show).
  void Pair();
  // No rows, before anything is read.
  void ClearRows();
  // Judges anew the rows that an outcome or a comparison of contents changed
  // since the last call (every row after a change of the tree view, the date
  // tolerance or all results): while only differences show, those that no
  // longer differ leave the rows and those that differ now join them; true
  // when the rows shown changed. Costs nothing when nothing changed.
  bool FollowChanges();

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

  // The rows of the whole merge: the rows shown, or the merge kept while only
  // a part of it shows.
  [[nodiscard]] PairedRows& Whole() { return Subset() ? merge_ : rows_; }
  // The index in the whole merge of the row shown at `index`.
  [[nodiscard]] std::size_t WholeIndex(std::size_t index) const {
    return Subset() ? differing_[index] : index;
  }
  // True for a row shown while a part shows: one that differs (while only
  // differences show) and passes the filter; else one that differs.
  [[nodiscard]] bool Judge(const PairedRow& row) const;
  // True while the rows that differ take the directory rows above them along.
  [[nodiscard]] bool WithHeaders() const;
  // Puts the headers of the judged rows among them (sorted indices of the whole merge).
  void AddHeaders(std::vector<std::size_t>& judged);
  // The rows shown made anew from the whole merge after the view of only
  // differences or the filter changed; `whole` the merge as it stands.
  void ShowPartOf(PairedRows whole);
  // Puts the side's half of the row shown at `index` (of both copies of it).
  void SetHalf(std::size_t index, Side side, Slot slot);
  // Takes out the row shown at `index`.
  void EraseRow(std::size_t index);
  // Puts `row` into the whole merge at `whole` and among the rows shown; the
  // index it is shown at.
  std::size_t InsertRow(std::size_t whole, const PairedRow& row);
  // The index the row of the whole merge is shown at, put among the rows
  // shown (while only differences show) when it is not, until it is judged.
  std::size_t Show(std::size_t whole);
  // The row of the whole merge is to be judged anew.
  void MarkChanged(std::size_t whole);
  // Marks the rows of the pairs given a result since the last call.
  void MarkComparedRows();

  DirList left_;
  DirList right_;
  PairedRows rows_;
  // While only differences show: every row of the merge (rows_ holds copies
  // of those that differ).
  PairedRows merge_;
  // The indices in the whole merge of the rows that differ, ascending, as
  // last judged (and, while only differences show, of each row shown); the
  // rows in changed_, or every row when judgeAll_, are yet to be judged.
  std::vector<std::size_t> differing_;
  std::vector<std::size_t> changed_;
  bool judgeAll_ = false;
  std::size_t allRows_ = 0;
  std::uint64_t version_ = 0;
  bool onlyDifferences_ = false;
  bool treeView_ = false;
  DateTolerance dates_;
  ExcludePatterns excludes_;
  std::string filter_;
  bool filterPattern_ = false;  // the filter holds "*", "?" or "[": matched as a shell pattern
  HeldText filterText_;         // else the text a name holds
  std::size_t headerRows_ = 0;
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
