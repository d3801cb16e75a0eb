#include "dirmodel/comparison.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "dirmodel/name_order.h"

namespace sidewise {

void RowsListener::EntryChanged(const EntryRef&, std::size_t) {}
void RowsListener::EntryPlaced(const EntryRef&, std::size_t) {}
void RowsListener::EntryLeft(const EntryRef&, std::size_t) {}
void RowsListener::RowClosed(Side, std::size_t) {}
void RowsListener::EntryJoined(const EntryRef&, std::size_t, bool) {}

namespace {

// A listener that hears nothing.
class NoListener final : public RowsListener {};

}  // namespace

void Comparison::SetOnlyDifferences(bool on) {
  onlyDifferences_ = on;
  Pair();
}

void Comparison::Pair() {
  rows_ = PairAll(left_, right_);
  ++version_;
  if (!onlyDifferences_) return;
  allRows_ = rows_.size();
  DropRowsThatNoLongerDiffer();
}

void Comparison::ClearRows() {
  rows_.clear();
  ++version_;
}

bool Comparison::DropRowsThatNoLongerDiffer() {
  if (!onlyDifferences_) return false;
  const std::size_t before = rows_.size();
  std::erase_if(rows_, [&](const PairedRow& row) { return !IsDifference(row); });
  if (rows_.size() == before) return false;
  ++version_;
  return true;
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
  const std::string_view name = NameOfRow(left_, right_, row);
  if (name == "." || name == "..") return false;
  const RowState rowState = StateOf(row);
  // Newer or older holds only for two entries of one kind.
  const bool datesApart = rowState == RowState::kLeftNewer || rowState == RowState::kRightNewer;
  if (treeView_ && datesApart && attr::IsDirectory(left_[row.left].attr)) return false;
  return RowDiffers(rowState);
}

Slot Comparison::EntryForRow(Side side, std::size_t index) const {
  const Slot found = NearestOnRows(side, index);
  if (!onlyDifferences_ || rows_.empty()) return found;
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
  AppliedOutcome applied;
  if (outcome.refreshed) listener.EntryChanged(*outcome.refreshed, index);
  if (outcome.replaced) listener.EntryChanged(*outcome.replaced, index);
  if (outcome.added) {
    rows_[index].Of(outcome.added->side) = outcome.added->slot;
    ++version_;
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
  rows_[index].Of(entry.side) = kNoEntry;
  ++version_;
  listener.EntryLeft(entry, index);
  if (!rows_[index].Empty()) return false;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  ++version_;
  listener.RowClosed(entry.side, index);
  return true;
}

std::size_t Comparison::JoinByName(const EntryRef& entry, RowsListener& listener) {
  const std::string_view name = List(entry.side)[entry.slot].name;
  const std::size_t index = RowAtOrAfter(rows_, left_, right_, name);
  const bool pairs = index < rows_.size() && rows_[index].Of(entry.side) == kNoEntry &&
                     NameOfRow(left_, right_, rows_[index]) == name;
  ++version_;
  if (pairs) {
    rows_[index].Of(entry.side) = entry.slot;
  } else {
    PairedRow added;
    added.Of(entry.side) = entry.slot;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), added);
  }
  listener.EntryJoined(entry, index, !pairs);
  return index;
}

}  // namespace sidewise
