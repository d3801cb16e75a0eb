/*
 * Keeps the table of one side as a doubly linked list inside a vector, and turns its entries into
 * the text of rows. ClearList leaves blank slots, LinkInOrder makes a walkable order of them, and
 * then NewSlot, SetEntry and InsertAfter add entries while Unlink takes them out. Link texts are
 * keyed by entry name and the marked bytes follow entry sizes, so names and sizes have to change
 * through the setters here.
 */
#include "dirmodel/dir_list.h"

#include <algorithm>

#include "dirmodel/marks.h"
#include "platform/local_time.h"
#include "platform/utf8.h"

namespace sidewise {

namespace {
constexpr std::size_t kNameCells = 12;
constexpr std::size_t kSizeCells = 8;

// Pads on the left only; a text already wider than the field comes back whole and pushes the row
// wider.
std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

// The local time of a stamp, held to the years that the two-digit year shows
// without doubt: 1980 to 2107.
DateTime ShownTime(std::int64_t stamp) {
  constexpr int kFirstYear = 1980;
  constexpr int kLastYear = 2107;
  const DateTime local = LocalTimeOf(stamp);
  if (local.year < kFirstYear) return DateTime{kFirstYear, 1, 1, 0, 0, 0, 0};
  if (local.year > kLastYear) return DateTime{kLastYear, 12, 31, 0, 23, 59, 59};
  return local;
}

// With a 12-cell name and an 8-cell date the start takes 12+1+8+1+8+1 = 31 cells, and the 8 of the
// size make 39.
std::string RowStart(const std::string& name, const DirEntry& entry,
                     DateForm form = DateForm::kMonthDayYear) {
  return name + ' ' + DateText(entry, form) + ' ' + TimeText(entry) + ' ';
}
}  // namespace

void ClearList(DirList& list) {
  // Both slots are blank, not yet head and tail: LinkInOrder with n = 0 links them before anything
  // is inserted.
  list.slots.assign(2, DirEntry{});
  // A new arena, not the old one emptied: a copy of the list may still share the old one for its
  // names.
  list.names = std::make_shared<NameArena>();
  list.count = 0;
  list.bytesUsed = 0;
  list.markedCount = 0;
  list.markedBytes = 0;
  list.unread.clear();
  list.linkTexts.clear();
}

void ReserveSlots(DirList& list, std::size_t slots) {
  // Only grows, so a smaller number is harmless; growing may move the entries and end every
  // reference to them.
  if (slots > list.slots.size()) list.slots.resize(slots);
}

void ReserveRoom(DirList& list, std::size_t slots) { list.slots.reserve(slots); }

void SetEntry(DirList& list, Slot slot, std::string_view name, std::int64_t size,
              std::int64_t stamp, std::uint8_t attr) {
  DirEntry& entry = list[slot];
  // Runs while `link` still has its old value, and leaves the table unmoved, so `entry` stays
  // good.
  SetName(list, slot, name);
  // Needs the old size, so it comes before the assignment: a marked entry going from 100 to 250
  // bytes adds 150.
  if (entry.marked) list.markedBytes += size - entry.size;
  entry.size = size;
  entry.stamp = stamp;
  entry.nanoseconds = 0;
  entry.attr = attr;
  entry.link = false;
}

void SetName(DirList& list, Slot slot, std::string_view name) {
  // The same name again (an entry refreshed from the disk) takes no new room.
  if (list[slot].name == name) return;
  // Copied before the rename, because the text is found by the old name.
  std::string text(LinkText(list, list[slot]));
  list[slot].name = list.names->Add(name);
  if (list[slot].link) SetLinkText(list, slot, text);
}

void SetLinkText(DirList& list, Slot slot, std::string_view text) {
  DirEntry& entry = list[slot];
  entry.link = true;
  list.linkTexts.insert_or_assign(std::string(entry.name), std::string(text));
}

// The view points into the side's map, so it holds only until that text is replaced or the map
// cleared.
std::string_view LinkText(const DirList& list, const DirEntry& entry) {
  if (!entry.link) return {};
  const auto found = list.linkTexts.find(entry.name.View());
  return found != list.linkTexts.end() ? std::string_view(found->second) : std::string_view();
}

void CopyEntryInto(DirList& destination, const DirList& source, Slot destinationSlot,
                   Slot sourceSlot) {
  const DirEntry& from = source[sourceSlot];
  SetEntry(destination, destinationSlot, from.name, from.size, from.stamp, from.attr);
  // Follows SetEntry, which clears `link` and gives the slot the name that the text is stored
  // under.
  if (from.link) SetLinkText(destination, destinationSlot, LinkText(source, from));
  // SetEntry has just set this to 0, so it can't be copied earlier.
  destination[destinationSlot].nanoseconds = from.nanoseconds;
  SetMarked(destination, destinationSlot, false);
}

void LinkInOrder(DirList& list, Slot n) {
  // n entries and two sentinels: n = 3 needs slots 0 to 4, with the tail in 4.
  ReserveSlots(list, static_cast<std::size_t>(n) + 2);
  for (Slot i = 1; i <= n; ++i) {
    list[i].next = i + 1;
    list[i].prev = i - 1;
    list[i].deleted = false;
  }
  list[n + 1].next = kListEnd;
  list[n + 1].prev = n;
  list[n + 1].deleted = false;
  list[0].next = 1;
  list[0].prev = kListEnd;
  list[0].deleted = false;
}

// For entries only: a sentinel's outer link is -5, which is no index. The counts and `deleted` are
// left to the caller.
void Unlink(DirList& list, Slot slot) {
  const DirEntry& entry = list[slot];
  list[entry.prev].next = entry.next;
  list[entry.next].prev = entry.prev;
}

void InsertAfter(DirList& list, Slot slot, Slot predecessor) {
  list[slot].prev = predecessor;
  // Reads the predecessor's old successor before the next line overwrites it; the last line then
  // reaches that successor through the new slot.
  list[slot].next = list[predecessor].next;
  list[predecessor].next = slot;
  list[list[slot].next].prev = slot;
}

std::vector<Slot> MarkedSlots(const DirList& list) {
  std::vector<Slot> marked;
  for (Slot slot = list[0].next; RealForward(list, slot); slot = list[slot].next) {
    if (list[slot].marked) marked.push_back(slot);
  }
  return marked;
}

Slot FindFreeSlot(const DirList& list) {
  for (std::size_t i = 0; i < list.slots.size(); ++i) {
    if (list.slots[i].deleted) return static_cast<Slot>(i);
  }
  return 0;
}

// Nothing is claimed here: until the caller fills or links the slot, a second call returns the
// same one. A reused slot still has `deleted` set.
Slot NewSlot(DirList& list) {
  if (const Slot free = FindFreeSlot(list); free != 0) return free;
  // The first slot above the highest one that holds an entry or a sentinel.
  std::size_t highest = 0;
  for (std::size_t i = list.slots.size(); i-- > 0;) {
    const DirEntry& entry = list.slots[i];
    // A linked slot or sentinel has a nonzero link, so all zeros and no name means never used.
    if (entry.next != 0 || entry.prev != 0 || !entry.name.empty()) {
      highest = i;
      break;
    }
  }
  // Grows only when the highest used slot is the last: with the tail in slot 4 of 5, the table
  // becomes 6 and slot 5 is returned.
  if (highest + 1 >= list.slots.size()) list.slots.resize(highest + 2);
  return static_cast<Slot>(highest + 1);
}

std::string NameText(const DirEntry& entry) { return NameText(entry.name.View()); }

std::string NameText(std::string_view name) {
  std::u32string shown = DisplayChars(name);
  if (shown.size() > kNameCells) {
    // Cut by characters before encoding, so no UTF-8 sequence is split: 13 characters become 11
    // and "~".
    shown.resize(kNameCells - 1);
    shown += U'~';
  }
  shown.resize(kNameCells, U' ');
  return EncodeUtf8(shown);
}

namespace {

// A path of the tree (a name with "/") too wide for its cells keeps its end,
// where the entry's own name is: "~" and the last parts that fit from a "/",
// else the last cells.
std::string PathEndText(std::string_view path, std::size_t cells) {
  std::string_view tail = path;
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', slash + 1)) {
    // The tails get shorter from left to right, so the first that fits is the longest. In 10 cells
    // "src/lib/file.c" skips "/lib/file.c" (11) and shows "~/file.c" with two blanks.
    if (CellWidth(path.substr(slash)) <= cells - 1) {
      tail = path.substr(slash);
      break;
    }
  }
  const auto [text, used] = FitCellsFromEnd(tail, cells - 1);
  return "~" + text + std::string(cells - 1 - used, ' ');
}

}  // namespace

std::string NameText(const DirEntry& entry, std::size_t cells) {
  const bool fits = CellWidth(entry.name) <= cells;
  // PathEndText takes one cell off for its "~", so it needs at least two.
  if (!fits && cells > 1 && entry.name.View().find('/') != std::string_view::npos) {
    return PathEndText(entry.name.View(), cells);
  }
  const auto [text, used] = MiddleCut(entry.name, cells);
  return text + std::string(cells - used, ' ');
}

std::string DateText(const DirEntry& entry, DateForm form) {
  const DateTime local = ShownTime(entry.stamp);
  const std::string month = ZeroPadded(local.month, 2);
  const std::string day = ZeroPadded(local.day, 2);
  switch (form) {
    case DateForm::kIso: return ZeroPadded(local.year, 4) + '-' + month + '-' + day;
    case DateForm::kShortIso: return ZeroPadded(local.year % 100, 2) + '-' + month + '-' + day;
    case DateForm::kMonthDayYear: break;
  }
  return month + '/' + day + '/' + ZeroPadded(local.year % 100, 2);
}

std::string TimeText(const DirEntry& entry) {
  const DateTime local = ShownTime(entry.stamp);
  return ZeroPadded(local.hour, 2) + ':' + ZeroPadded(local.minute, 2) + ':' +
         ZeroPadded(local.second, 2);
}

std::string RowText(const DirEntry& entry) {
  return RowStart(NameText(entry), entry) +
         RightAligned(FittedNumber(entry.size, kSizeCells), kSizeCells);
}

std::string RowText(const DirEntry& entry, std::size_t nameCells, DateForm form) {
  constexpr std::size_t kYearCells = 2;
  // The full year's two cells come out of the name, so the row keeps its width: 14 name cells
  // become 12 with a 10-cell date, while 13 stay 13 with an 8-cell one.
  if (form == DateForm::kIso && nameCells < kNameCells + kYearCells) form = DateForm::kShortIso;
  if (form == DateForm::kIso) nameCells -= kYearCells;
  return RowStart(NameText(entry, nameCells), entry, form) +
         RightAligned(FittedNumber(entry.size, kSizeCells), kSizeCells);
}

// A size of ten digits isn't shortened, so its row is 41 cells wide instead of 39.
std::string ReportRowText(const DirEntry& entry) {
  return RowStart(NameText(entry), entry) + RightAligned(std::to_string(entry.size), kSizeCells);
}

}  // namespace sidewise
