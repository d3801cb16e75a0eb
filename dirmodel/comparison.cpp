#include "dirmodel/comparison.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "dirmodel/name_order.h"
#include "platform/shell_pattern.h"

namespace sidewise {

void RowsListener::EntryChanged(const EntryRef&, std::size_t) {}
void RowsListener::EntryPlaced(const EntryRef&, std::size_t) {}
void RowsListener::EntryLeft(const EntryRef&, std::size_t) {}
void RowsListener::RowClosed(Side, std::size_t) {}
void RowsListener::EntryJoined(const EntryRef&, std::size_t, bool) {}

namespace {

// A listener that hears nothing.
class NoListener final : public RowsListener {};

// Moves every index from `from` on by one row, up or down.
void Shift(std::vector<std::size_t>& indices, std::size_t from, bool up) {
  for (std::size_t& index : indices) {
    if (index >= from) index = up ? index + 1 : index - 1;
  }
}

// The position of `whole` in the ascending indices, or where it would go.
std::size_t PositionOf(const std::vector<std::size_t>& indices, std::size_t whole) {
  return static_cast<std::size_t>(std::lower_bound(indices.begin(), indices.end(), whole) -
                                  indices.begin());
}

// The rows at the indices, in their order.
PairedRows RowsAt(const PairedRows& rows, const std::vector<std::size_t>& indices) {
  PairedRows picked;
  picked.reserve(indices.size());
  for (const std::size_t index : indices) picked.push_back(rows[index]);
  return picked;
}

}  // namespace

void Comparison::SetOnlyDifferences(bool on) {
  if (on == onlyDifferences_) return;
  if (!filter_.empty()) {
    // Filtered, the rows shown are judged anew for the other view.
    FollowChanges();
    PairedRows whole = std::move(Whole());
    onlyDifferences_ = on;
    ShowPartOf(std::move(whole));
    return;
  }
  // The rows that differ are known: only those changed since the last
  // judgement are judged.
  FollowChanges();
  if (on) {
    merge_ = std::move(rows_);
    rows_ = RowsAt(merge_, differing_);
    onlyDifferences_ = true;
  } else {
    rows_ = std::move(merge_);
    merge_ = PairedRows();
    onlyDifferences_ = false;
  }
  allRows_ = Whole().size();
  ++version_;
}

void Comparison::SetFilter(std::string filter) {
  if (filter == filter_) return;
  FollowChanges();
  PairedRows whole = std::move(Whole());
  filter_ = std::move(filter);
  filterPattern_ = filter_.find_first_of("*?[") != std::string::npos;
  filterText_ = HeldText(filter_);
  ShowPartOf(std::move(whole));
}

void Comparison::ShowPartOf(PairedRows whole) {
  changed_.clear();
  differing_.clear();
  judgeAll_ = true;
  if (Subset()) {
    merge_ = std::move(whole);
    rows_.clear();
    FollowChanges();
    rows_ = RowsAt(merge_, differing_);
  } else {
    rows_ = std::move(whole);
    merge_ = PairedRows();
    FollowChanges();
  }
  allRows_ = Whole().size();
  ++version_;
}

bool Comparison::PassesFilter(const PairedRow& row) const {
  if (filter_.empty()) return true;
  const std::string_view name = NameOfRow(left_, right_, row);
  if (filterPattern_) return ShellPatternMatches(filter_, std::string(name), false);
  return filterText_.In(name);
}

bool Comparison::WithHeaders() const { return treeView_ && filter_.empty(); }

void Comparison::AddHeaders(std::vector<std::size_t>& judged) {
  const PairedRows& whole = Whole();
  // Headers kept from the last judgement go; those of the rows that differ now come.
  std::erase_if(judged, [&](std::size_t k) { return !Judge(whole[k]); });
  std::vector<std::size_t> headers;
  std::string_view lastParent;  // the rows in name order share their parents in runs
  for (const std::size_t k : judged) {
    const std::string_view name = NameOfRow(left_, right_, whole[k]);
    const std::size_t cut = name.rfind('/');
    if (cut == std::string_view::npos || name.substr(0, cut) == lastParent) continue;
    lastParent = name.substr(0, cut);
    for (std::size_t slash = name.find('/'); slash != std::string_view::npos && slash <= cut;
         slash = name.find('/', slash + 1)) {
      const std::string_view parent = name.substr(0, slash);
      const std::size_t at = RowAtOrAfter(whole, left_, right_, parent);
      if (at < whole.size() && NameOfRow(left_, right_, whole[at]) == parent) {
        headers.push_back(at);
      }
    }
  }
  std::sort(headers.begin(), headers.end());
  headers.erase(std::unique(headers.begin(), headers.end()), headers.end());
  std::vector<std::size_t> merged;
  merged.reserve(judged.size() + headers.size());
  std::set_union(judged.begin(), judged.end(), headers.begin(), headers.end(),
                 std::back_inserter(merged));
  headerRows_ = merged.size() - judged.size();
  judged = std::move(merged);
}

bool Comparison::Judge(const PairedRow& row) const {
  if (filter_.empty()) return IsDifference(row);
  return (!onlyDifferences_ || IsDifference(row)) && PassesFilter(row);
}

void Comparison::SetTreeView(bool on) {
  treeView_ = on;
  judgeAll_ = true;
}

void Comparison::SetDates(const DateTolerance& dates) {
  dates_ = dates;
  judgeAll_ = true;
}

void Comparison::Pair() {
  Whole() = PairAll(left_, right_);
  if (Subset()) rows_.clear();
  differing_.clear();
  changed_.clear();
  static_cast<void>(results_.TakeChanges());
  ++version_;
  // Every row is judged now, a small part of the pairing's time, so that
  // switching the view later has nothing to judge.
  judgeAll_ = true;
  FollowChanges();
}

void Comparison::ClearRows() {
  rows_.clear();
  merge_.clear();
  differing_.clear();
  changed_.clear();
  judgeAll_ = false;
  allRows_ = 0;
  ++version_;
}

bool Comparison::FollowChanges() {
  MarkComparedRows();
  allRows_ = Whole().size();
  if (!judgeAll_ && changed_.empty()) return false;
  const PairedRows& whole = Whole();
  std::vector<std::size_t> judged;
  if (judgeAll_) {
    for (std::size_t k = 0; k < whole.size(); ++k) {
      if (Judge(whole[k])) judged.push_back(k);
    }
  } else {
    // The rows that differed and those changed, in one ascending pass: a
    // changed row is judged, any other keeps what it was.
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    judged.reserve(differing_.size() + changed_.size());
    auto kept = differing_.begin();
    for (const std::size_t k : changed_) {
      while (kept != differing_.end() && *kept < k) judged.push_back(*kept++);
      if (kept != differing_.end() && *kept == k) ++kept;
      if (Judge(whole[k])) judged.push_back(k);
    }
    judged.insert(judged.end(), kept, differing_.end());
  }
  changed_.clear();
  judgeAll_ = false;
  if (WithHeaders()) {
    AddHeaders(judged);
  } else {
    headerRows_ = 0;
  }
  if (judged == differing_) return false;
  differing_ = std::move(judged);
  if (!Subset()) return false;
  rows_ = RowsAt(merge_, differing_);
  ++version_;
  return true;
}

void Comparison::MarkComparedRows() {
  // Past a thousand pairs (as "A" gives), judging every row costs less than
  // finding the row of each pair by its name.
  constexpr std::size_t kPairsFound = 1000;
  PairComparisons::Changes changes = results_.TakeChanges();
  if (changes.all || changes.pairs.size() > kPairsFound) judgeAll_ = true;
  if (judgeAll_) return;
  const PairedRows& whole = Whole();
  for (const auto& [leftSlot, rightSlot] : changes.pairs) {
    const std::size_t k = RowAtOrAfter(whole, left_, right_, left_[leftSlot].name);
    if (k < whole.size() && whole[k].left == leftSlot && whole[k].right == rightSlot) {
      MarkChanged(k);
    } else {
      // A pair not on a row of its name: the rows are judged anew.
      judgeAll_ = true;
      return;
    }
  }
}

void Comparison::MarkChanged(std::size_t whole) {
  if (!judgeAll_) changed_.push_back(whole);
}

void Comparison::SetHalf(std::size_t index, Side side, Slot slot) {
  rows_[index].Of(side) = slot;
  if (Subset()) merge_[differing_[index]].Of(side) = slot;
  MarkChanged(WholeIndex(index));
  ++version_;
}

void Comparison::EraseRow(std::size_t index) {
  const std::size_t whole = WholeIndex(index);
  Whole().erase(Whole().begin() + static_cast<std::ptrdiff_t>(whole));
  if (Subset()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  const std::size_t at = PositionOf(differing_, whole);
  if (at < differing_.size() && differing_[at] == whole) {
    differing_.erase(differing_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  std::erase(changed_, whole);
  Shift(differing_, whole, false);
  Shift(changed_, whole, false);
  ++version_;
}

std::size_t Comparison::InsertRow(std::size_t whole, const PairedRow& row) {
  Whole().insert(Whole().begin() + static_cast<std::ptrdiff_t>(whole), row);
  Shift(differing_, whole, true);
  Shift(changed_, whole, true);
  MarkChanged(whole);
  ++version_;
  return Show(whole);
}

std::size_t Comparison::Show(std::size_t whole) {
  if (!Subset()) return whole;
  const std::size_t at = PositionOf(differing_, whole);
  if (at == differing_.size() || differing_[at] != whole) {
    differing_.insert(differing_.begin() + static_cast<std::ptrdiff_t>(at), whole);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), merge_[whole]);
    MarkChanged(whole);
    ++version_;
  }
  return at;
}

void Comparison::ReplaceSides(DirList left, DirList right) {
  // Marks and what comparing found stay with their files, kept while they
  // are not shown.
  LeaveMarks(marksLeftBehind_[0], left_);
  LeaveMarks(marksLeftBehind_[1], right_);
  results_.Leave(left_, right_);
  left_ = std::move(left);
  right_ = std::move(right);
  TakeBackMarks(marksLeftBehind_[0], left_, treeView_);
  TakeBackMarks(marksLeftBehind_[1], right_, treeView_);
  results_.TakeBack(left_, right_);
  Pair();
}

void Comparison::ForgetMarksLeftBehind() {
  for (MarksLeftBehind& kept : marksLeftBehind_) kept.paths.clear();
}

RowState Comparison::StateOf(const PairedRow& row) const {
  return StateOfSlots(left_, right_, row.left, row.right, results_, dates_);
}

bool Comparison::IsDifference(const PairedRow& row) const {
  // The state first: most rows do not differ, and it needs no name, which is
  // stored apart from its entry.
  const RowState rowState = StateOf(row);
  if (!RowDiffers(rowState)) return false;
  const std::string_view name = NameOfRow(left_, right_, row);
  if (name == "." || name == "..") return false;
  // Newer or older holds only for two entries of one kind.
  const bool datesApart = rowState == RowState::kLeftNewer || rowState == RowState::kRightNewer;
  return !(treeView_ && datesApart && attr::IsDirectory(left_[row.left].attr));
}

Slot Comparison::EntryForRow(Side side, std::size_t index) const {
  const Slot found = NearestOnRows(side, index);
  if (!Subset() || rows_.empty()) return found;
  // Rows that do not differ are left out: entries of the side may stand
  // between the one found and this row's name; an entry is linked in after
  // the last entry whose name is before the row's.
  index = std::min(index, rows_.size() - 1);
  if (rows_[index].Of(side) != kNoEntry) return found;
  const DirList& list = List(side);
  const std::string_view name = NameOfRow(left_, right_, rows_[index]);
  Slot slot = found;
  while (slot != 0 && !NameBefore(list[slot].name, name)) slot = list[slot].prev;
  while (RealForward(list, list[slot].next) && NameBefore(list[list[slot].next].name, name)) {
    slot = list[slot].next;
  }
  return slot;
}

Slot Comparison::NearestOnRows(Side side, std::size_t index) const {
  if (rows_.empty()) return 0;
  index = std::min(index, rows_.size() - 1);
  if (const Slot own = rows_[index].Of(side); own != kNoEntry) return own;
  // A blank half: the answer of the previous lookup holds for a span of rows,
  // and the bar moves by a row or a page, so a lookup rarely searches far.
  RememberedEntry& remembered = nearest_[side == Side::kLeft ? 0 : 1];
  NearestEntry& found = remembered.found;
  const bool current = remembered.version == version_ + 1;
  if (current && index >= found.lowest && index <= found.highest) return found.slot;
  if (current && index > found.highest) {
    std::size_t k = index;
    while (k > found.highest && rows_[k].Of(side) == kNoEntry) --k;
    if (k == found.highest) {
      found.highest = index;
      return found.slot;
    }
  }
  found = FindNearestEntry(rows_, List(side), side, index);
  remembered.version = version_ + 1;
  return found.slot;
}

AppliedOutcome Comparison::Apply(const Outcome& outcome, std::size_t index) {
  NoListener none;
  return Apply(outcome, index, none);
}

AppliedOutcome Comparison::Apply(const Outcome& outcome, std::size_t index,
                                 RowsListener& listener) {
  // What a comparison found of an entry that changed or left is no longer known.
  for (const std::optional<EntryRef>* changed :
       {&outcome.refreshed, &outcome.replaced, &outcome.added, &outcome.removed,
        &outcome.renamed}) {
    if (*changed) results_.ForgetEntry((*changed)->side, (*changed)->slot);
  }
  // A changed entry may change whether its row differs.
  if (index < rows_.size()) MarkChanged(WholeIndex(index));
  AppliedOutcome applied;
  if (outcome.refreshed) listener.EntryChanged(*outcome.refreshed, index);
  if (outcome.replaced) listener.EntryChanged(*outcome.replaced, index);
  if (outcome.added) {
    SetHalf(index, outcome.added->side, outcome.added->slot);
    listener.EntryPlaced(*outcome.added, index);
  }
  if (outcome.removed) applied.closed = TakeOff(*outcome.removed, index, listener);
  if (outcome.renamed) {
    applied.closed = TakeOff(*outcome.renamed, index, listener) || applied.closed;
    applied.joined = JoinByName(*outcome.renamed, listener);
  }
  return applied;
}

bool Comparison::TakeOff(const EntryRef& entry, std::size_t index, RowsListener& listener) {
  SetHalf(index, entry.side, kNoEntry);
  listener.EntryLeft(entry, index);
  if (!rows_[index].Empty()) return false;
  EraseRow(index);
  listener.RowClosed(entry.side, index);
  return true;
}

std::size_t Comparison::JoinByName(const EntryRef& entry, RowsListener& listener) {
  const std::string_view name = List(entry.side)[entry.slot].name;
  // Found in the whole merge: the row of the name may be one not shown.
  const PairedRows& whole = Whole();
  const std::size_t at = RowAtOrAfter(whole, left_, right_, name);
  const bool pairs = at < whole.size() && whole[at].Of(entry.side) == kNoEntry &&
                     NameOfRow(left_, right_, whole[at]) == name;
  ++version_;
  std::size_t index = 0;
  bool inserted = true;
  if (pairs) {
    const std::size_t shown = rows_.size();
    index = Show(at);
    inserted = rows_.size() != shown;
    SetHalf(index, entry.side, entry.slot);
  } else {
    PairedRow added;
    added.Of(entry.side) = entry.slot;
    index = InsertRow(at, added);
  }
  listener.EntryJoined(entry, index, inserted);
  return index;
}

}  // namespace sidewise
