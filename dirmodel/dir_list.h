#pragma once
// The directory entry and the table of one side: slots linked in name order
// between a head and a tail sentinel. Entries are named by slot number.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dirmodel/name_arena.h"
#include "dirmodel/size_text.h"
#include "platform/message_code.h"

namespace sidewise {

using Slot = std::int32_t;

// The outer link of the two sentinels.
inline constexpr Slot kListEnd = -5;

struct DirEntry {
  EntryName name;           // whole, as the host gives it; empty in sentinels
  std::int64_t size = 0;    // bytes; 0 for directories and sentinels
  std::int64_t stamp = 0;   // last write, in seconds since the epoch
  std::uint64_t inode = 0;  // the file's inode as read; 0 where unknown
  std::uint64_t device = 0; // the file's device as read; 0 where unknown
  std::uint8_t attr = 0;
  bool link = false;        // the name is a symbolic link (its text: LinkText)
  bool marked = false;      // chosen for a command on many entries: set through SetMarked only
  bool deleted = false;     // out of the order; the slot may be reused
  Slot next = 0;            // following slot in name order; kListEnd in the tail
  Slot prev = 0;            // preceding slot in name order; kListEnd in the head
  std::uint32_t nanoseconds = 0;  // the last write's part of a second, as read
};

enum class Side { kLeft, kRight };

[[nodiscard]] inline Side OtherSide(Side side) {
  return side == Side::kLeft ? Side::kRight : Side::kLeft;
}

// A directory below the side that a tree's reading listed but could not read:
// its name (as its entry has it) and why.
struct UnreadDirectory {
  std::string name;
  MessageCode code = code::kOk;
};

// One side: its path (a directory part and a name pattern), its slots, the
// names of its entries, the number of live entries and the sum of their sizes.
struct DirList {
  std::string path;
  std::vector<DirEntry> slots = std::vector<DirEntry>(2);
  // Shared by copies of the list, so that their entries' names stay valid.
  std::shared_ptr<NameArena> names = std::make_shared<NameArena>();
  std::int32_t count = 0;
  std::int64_t bytesUsed = 0;
  // The side's directory is not there (the other side has a directory of the
  // name that was entered): the list is empty and its counts say so.
  bool noDirectory = false;
  // The marked entries and the sum of their sizes. Kept by SetMarked
  // (dirmodel/marks.h), the one way to change an entry's `marked`, and by
  // SetEntry, CopyEntryInto and a removal from the list.
  std::int32_t markedCount = 0;
  std::int64_t markedBytes = 0;
  // The directories of the tree below the side that could not be read.
  std::vector<UnreadDirectory> unread;
  // The texts of the side's symbolic links, by their entries' names (which a
  // side holds once each): kept apart, so that other entries pay nothing.
  std::map<std::string, std::string, std::less<>> linkTexts;

  DirEntry& operator[](Slot slot) { return slots[static_cast<std::size_t>(slot)]; }
  const DirEntry& operator[](Slot slot) const { return slots[static_cast<std::size_t>(slot)]; }
};

// Empties every slot and gives the table room for the head and tail sentinels.
void ClearList(DirList& list);

// Makes room for `slots` slots in all (never fewer than it has), all cleared.
void ReserveSlots(DirList& list, std::size_t slots);
// Sets memory aside for `slots` slots in all, so that the table grows that far
// without moving; the slots it has stay all it has.
void ReserveRoom(DirList& list, std::size_t slots);

// Stores the data fields of a slot (its date to the whole second: nanoseconds
// 0); links and `deleted` stay.
void SetEntry(DirList& list, Slot slot, std::string_view name, std::int64_t size,
              std::int64_t stamp, std::uint8_t attr);
// Renames a slot's entry; a link keeps its text.
void SetName(DirList& list, Slot slot, std::string_view name);

// Makes the slot's entry a symbolic link with this text.
void SetLinkText(DirList& list, Slot slot, std::string_view text);
// The text of a symbolic link entry ("" for any other entry).
[[nodiscard]] std::string_view LinkText(const DirList& list, const DirEntry& entry);

// Copies name, size, date (to the nanosecond), attr and, for a link, its text from one slot into
// another (inode and device stay: they name the file of the slot's own side).
// The entry it makes is a new file of its side: unmarked.
void CopyEntryInto(DirList& destination, const DirList& source, Slot destinationSlot,
                   Slot sourceSlot);

// Links slots 1 to n in slot order between the head (slot 0) and a tail
// sentinel at slot n + 1.
void LinkInOrder(DirList& list, Slot n);

// Takes a slot out of the name order; its own fields stay.
void Unlink(DirList& list, Slot slot);
// Links a slot in directly after the predecessor (the head sentinel included).
void InsertAfter(DirList& list, Slot slot, Slot predecessor);

// The marked entries of a side, in name order.
[[nodiscard]] std::vector<Slot> MarkedSlots(const DirList& list);

// The lowest deleted slot, or 0 when there is none.
[[nodiscard]] Slot FindFreeSlot(const DirList& list);
// The slot for an entry added to the side: a deleted one, else a slot never
// used, else a new slot at the end of a table grown by one. Growing the table
// moves its entries: hold no DirEntry& of this list across the call.
[[nodiscard]] Slot NewSlot(DirList& list);

// True for a live entry reached walking forward (next > 0) or backward (prev >= 0).
[[nodiscard]] inline bool RealForward(const DirList& list, Slot slot) { return list[slot].next > 0; }
[[nodiscard]] inline bool RealBackward(const DirList& list, Slot slot) { return list[slot].prev >= 0; }

// Text forms, the same on screen and on paper (UTF-8; each character one cell).
// The date and time are local, to the second; a stamp before 1980 shows as
// 01/01/80 00:00:00, one after 2107 as 12/31/07 23:59:59.
[[nodiscard]] std::string NameText(const DirEntry& entry);
[[nodiscard]] std::string NameText(std::string_view name);
// The name as the screen shows it in a field of `cells` cells (a character of
// two columns in two): whole and padded when it fits, else cut in its middle
// (MiddleCut: its first cells, "~", its last cells with the extension), so
// that names that differ only at their end read apart; a tree path keeps its end.
[[nodiscard]] std::string NameText(const DirEntry& entry, std::size_t cells);
// How a date is written: 12/31/26, ISO 8601 in full (2026-12-31), or ISO with
// its year cut to two digits (26-12-31), the width of the first.
enum class DateForm : std::uint8_t { kMonthDayYear, kIso, kShortIso };
[[nodiscard]] std::string DateText(const DirEntry& entry, DateForm form = DateForm::kMonthDayYear);
[[nodiscard]] std::string TimeText(const DirEntry& entry);
// The 39-cell row of the screen: a size of more than 8 digits gets a unit.
[[nodiscard]] std::string RowText(const DirEntry& entry);
// The row of the screen with a name field of `nameCells` cells, measured in
// the cells the characters take. A full ISO date takes two cells of a name
// field that keeps 12 after it; a narrower field gets the year cut.
[[nodiscard]] std::string RowText(const DirEntry& entry, std::size_t nameCells,
                                  DateForm form = DateForm::kMonthDayYear);
// The row of the printed reports: the size in full.
[[nodiscard]] std::string ReportRowText(const DirEntry& entry);

}  // namespace sidewise
