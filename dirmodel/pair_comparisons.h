#pragma once
// The results of comparing the contents of pairs, kept per pair by the slots
// of its two entries until either entry changes.

#include <cstddef>
#include <map>
#include <utility>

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
  // Drops every result (the sides were read again).
  void ForgetAll() { kept_.clear(); }

  [[nodiscard]] std::size_t Size() const { return kept_.size(); }

 private:
  // What an entry was when its pair was compared: a copy onto it or a save
  // of the editor gives it a new inode, even with its size and date kept.
  struct EntryMark {
    std::int64_t size = 0;
    std::int64_t stamp = 0;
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
    return {entry.size, entry.stamp, entry.inode, entry.device};
  }

  std::map<std::pair<Slot, Slot>, Kept> kept_;
};

// The state of the row that shows these slots (0 for an empty half), with
// what is known of the pair's contents.
[[nodiscard]] RowState StateOfSlots(const DirList& left, const DirList& right, Slot leftSlot,
                                    Slot rightSlot, const PairComparisons& results,
                                    const DateTolerance& tolerance);

}  // namespace sidewise
