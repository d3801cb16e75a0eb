/*
 * Keeps comparison results in two maps: by slot pair while the lists stand, and by file paths
 * while they are read again. Each result carries the marks its two entries had, and a lookup
 * answers only while both marks still match. Leave moves the results that still hold from the
 * first map to the second and needs the old lists, since it builds the paths from them; TakeBack
 * matches those paths against the new lists and restores slot keys. New results are also noted as
 * fresh until TakeChanges hands them over.
 */
#include "dirmodel/pair_comparisons.h"

#include <algorithm>
#include <unordered_map>

#include "dirmodel/paths.h"

namespace sidewise {

namespace {

// The whole path of a listed entry (in the tree view its name is already
// the path below the side's directory).
std::string PathOf(const DirList& list, Slot slot) {
  return DirectoryPart(list.path) + std::string(list[slot].name);
}

// Finds the slot of each path of `at` that the list holds (the others keep 0).
void FindListed(const DirList& list, std::unordered_map<std::string, Slot>& at) {
  const std::string directory = DirectoryPart(list.path);
  // One path below the directory is enough to make the walk over the list worthwhile; with none,
  // every slot stays 0.
  const bool anyBelow = std::any_of(at.begin(), at.end(), [&](const auto& path) {
    return path.first.starts_with(directory);
  });
  if (!anyBelow) return;
  std::string path;
  for (Slot slot = list[0].next; RealForward(list, slot); slot = list[slot].next) {
    path.assign(directory).append(list[slot].name);
    const auto found = at.find(path);
    if (found != at.end()) found->second = slot;
  }
}

}  // namespace

void PairComparisons::Keep(const DirList& left, const DirList& right, Slot leftSlot, Slot rightSlot,
                           const ContentsResult& result) {
  if (result.verdict == ContentsVerdict::kStopped) return;
  // A newer result for the same two slots replaces the older one, marks included.
  kept_[{leftSlot, rightSlot}] = Kept{result, MarkOf(left[leftSlot]), MarkOf(right[rightSlot])};
  fresh_.emplace_back(leftSlot, rightSlot);
}

const ContentsResult* PairComparisons::Find(const DirList& left, const DirList& right,
                                            Slot leftSlot, Slot rightSlot) const {
  const auto found = kept_.find({leftSlot, rightSlot});
  if (found == kept_.end()) return nullptr;
  const Kept& kept = found->second;
  // A stale result stays in the map but is not given out.
  if (kept.left != MarkOf(left[leftSlot]) || kept.right != MarkOf(right[rightSlot])) {
    return nullptr;
  }
  return &kept.result;
}

KnownContents PairComparisons::Known(const DirList& left, const DirList& right, Slot leftSlot,
                                     Slot rightSlot) const {
  const ContentsResult* result = Find(left, right, leftSlot, rightSlot);
  if (result == nullptr) return KnownContents::kUnknown;
  switch (result->verdict) {
    case ContentsVerdict::kSame: return KnownContents::kSame;
    case ContentsVerdict::kDiffer: return KnownContents::kDiffer;
    // An unreadable pair is kept and Find returns it, yet for the row's state its contents count
    // as unknown.
    default: return KnownContents::kUnknown;
  }
}

// The right slot is the second half of the key, so the whole map is searched. Results waiting by
// path are left alone.
void PairComparisons::ForgetEntry(Side side, Slot slot) {
  std::erase_if(kept_, [&](const auto& pair) {
    return (side == Side::kLeft ? pair.first.first : pair.first.second) == slot;
  });
  // The slot may be given to another entry before the changes are taken.
  std::erase_if(fresh_, [&](const std::pair<Slot, Slot>& pair) {
    return (side == Side::kLeft ? pair.first : pair.second) == slot;
  });
}

PairComparisons::Changes PairComparisons::TakeChanges() {
  Changes changes{allChanged_, std::move(fresh_)};
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  fresh_.clear();
  allChanged_ = false;
  return changes;
}

void PairComparisons::Leave(const DirList& left, const DirList& right) {
  for (const auto& [slots, kept] : kept_) {
    // A result whose entry has changed is dropped here, because its old mark would no longer
    // describe the file at that path.
    if (Find(left, right, slots.first, slots.second) == nullptr) continue;
    away_[{PathOf(left, slots.first), PathOf(right, slots.second)}] = kept;
  }
  kept_.clear();
  fresh_.clear();
}

void PairComparisons::TakeBack(const DirList& left, const DirList& right) {
  if (away_.empty()) return;
  std::unordered_map<std::string, Slot> leftAt;
  std::unordered_map<std::string, Slot> rightAt;
  for (const auto& [paths, kept] : away_) {
    leftAt.emplace(paths.first, 0);
    rightAt.emplace(paths.second, 0);
  }
  FindListed(left, leftAt);
  FindListed(right, rightAt);
  for (auto it = away_.begin(); it != away_.end();) {
    // Both maps got every waiting path above, so these lookups always find one; 0 means the file
    // is not listed now.
    const Slot leftSlot = leftAt[it->first.first];
    const Slot rightSlot = rightAt[it->first.second];
    const Kept& kept = it->second;
    // What was compared is not what is there, even should it take back its
    // old date later.
    const bool changed = (leftSlot != 0 && MarkOf(left[leftSlot]) != kept.left) ||
                         (rightSlot != 0 && MarkOf(right[rightSlot]) != kept.right);
    if (!changed && leftSlot != 0 && rightSlot != 0) kept_[{leftSlot, rightSlot}] = kept;
    // With the left file listed unchanged and the right one absent, the result waits on; with the
    // left file listed under a new inode, it goes even though the right one is absent.
    if (changed || (leftSlot != 0 && rightSlot != 0)) {
      it = away_.erase(it);
    } else {
      ++it;
    }
  }
}

RowState StateOfSlots(const DirList& left, const DirList& right, Slot leftSlot, Slot rightSlot,
                      const PairComparisons& results, const DateTolerance& tolerance) {
  const bool pair = leftSlot != 0 && rightSlot != 0;
  // An empty half is passed as null, since slot 0 would give the head sentinel as if it were an
  // entry.
  return StateOfRow(
      leftSlot != 0 ? &left[leftSlot] : nullptr, rightSlot != 0 ? &right[rightSlot] : nullptr,
      pair ? results.Known(left, right, leftSlot, rightSlot) : KnownContents::kUnknown, tolerance);
}

}  // namespace sidewise
