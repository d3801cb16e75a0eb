#pragma once
// The results of comparing the contents of pairs, kept per pair by the slots
// of its two entries until either entry changes, and by the whole paths of
// both files while the sides are read again.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dirmodel/contents_comparison.h"
#include "dirmodel/dir_list.h"
#include "dirmodel/row_state.h"

namespace sidewise {

class PairComparisons {
 public:
  // Keeps the result of comparing the pair (a stopped one is not kept), with
  // the size, date and inode each entry had.
  void Keep(const DirList& left, const DirList& right, Slot leftSlot, Slot rightSlot,
            const ContentsResult& result);

  // The result kept for the pair; null when there is none, or when either
  // entry no longer has the size, date or inode it was compared with.
  [[nodiscard]] const ContentsResult* Find(const DirList& left, const DirList& right, Slot leftSlot,
                                           Slot rightSlot) const;

  // What the pair's contents are known to be, for the state of its row.
  [[nodiscard]] KnownContents Known(const DirList& left, const DirList& right, Slot leftSlot,
                                    Slot rightSlot) const;

  // Drops the results of an entry: called whenever the entry changes or
  // leaves its slot (a copy onto it, a move, an edit, a rename, a delete).
  void ForgetEntry(Side side, Slot slot);
  // Drops every result, those waiting for their files too.
  void ForgetAll() {
    kept_.clear();
    away_.clear();
    fresh_.clear();
    allChanged_ = true;
  }

  // Before both sides are read again (`left` and `right` are the lists shown
  // until now): every result still true of its entries waits, by the whole
  // paths of its two files, for them to be listed again.
  void Leave(const DirList& left, const DirList& right);
  // After both sides were read again: a waiting result whose two files are
  // listed as they were compared goes back to their slots; one whose file is
  // listed as another file (another device, inode, size or last write) is
  // forgotten; the others wait on.
  void TakeBack(const DirList& left, const DirList& right);

  // The results kept for the entries listed now.
  [[nodiscard]] std::size_t Size() const { return kept_.size(); }

  // What changed since the last call, for the rows to be judged anew: the
  // pairs (left slot, right slot) given a result, or every pair (`all`) after
  // ForgetAll. The pairs of an entry forgotten since are left out: whoever
  // changes an entry judges its row.
  struct Changes {
    bool all = false;
    std::vector<std::pair<Slot, Slot>> pairs;
  };
  [[nodiscard]] Changes TakeChanges();

 private:
  // What an entry was when its pair was compared: a copy onto it or a save
  // of the editor gives it a new inode, even with its size and date kept.
  struct EntryMark {
    std::int64_t size = 0;
    std::int64_t stamp = 0;
    std::uint32_t nanoseconds = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    friend bool operator==(const EntryMark&, const EntryMark&) = default;
  };
  struct Kept {
    ContentsResult result;
    EntryMark left;
    EntryMark right;
  };
  [[nodiscard]] static EntryMark MarkOf(const DirEntry& entry) {
    return {entry.size, entry.stamp, entry.nanoseconds, entry.inode, entry.device};
  }

  std::map<std::pair<Slot, Slot>, Kept> kept_;
  // The pairs given a result since TakeChanges, and whether every result went.
  std::vector<std::pair<Slot, Slot>> fresh_;
  bool allChanged_ = false;
  // The results waiting for their files, by the whole path of each (left, right).
  std::map<std::pair<std::string, std::string>, Kept> away_;
};

// The state of the row that shows these slots (0 for an empty half), with
// what is known of the pair's contents.
[[nodiscard]] RowState StateOfSlots(const DirList& left, const DirList& right, Slot leftSlot,
                                    Slot rightSlot, const PairComparisons& results,
                                    const DateTolerance& tolerance);

}  // namespace sidewise
