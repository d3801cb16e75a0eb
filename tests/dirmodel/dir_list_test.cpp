/*
 * Checks the text forms of a directory entry and the linked order that runs through the slots of a
 * DirList. The text tests set the fields of one entry by hand and compare the name, date, time and
 * whole row with fixed strings, so column widths are part of what is asserted. The list tests fill
 * slots, link them with LinkInOrder, then change the order with Unlink and InsertAfter.
 * WalkForward is their shared check: it follows the links from slot 0 to the tail sentinel and
 * fails where a back link, a deleted flag or the end is wrong.
 */
#include "dirmodel/dir_list.h"

#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/fakes/list_builder.h"

namespace sidewise {
namespace {

using testing::Stamp;

// The names met walking forward from the head, checking the links both ways.
std::vector<std::string> WalkForward(const DirList& list) {
  std::vector<std::string> names;
  // Slot 0 is the head sentinel, so the walk starts at its successor. In an empty list that is
  // already the tail, whose next is not above 0: the loop is skipped, and the checks below still
  // compare the tail's back link with 0.
  Slot slot = list[0].next;
  Slot previous = 0;
  while (list[slot].next > 0) {
    EXPECT_EQ(list[slot].prev, previous) << "slot " << slot;
    EXPECT_FALSE(list[slot].deleted) << "slot " << slot;
    names.push_back(list[slot].name);
    previous = slot;
    slot = list[slot].next;
    // A broken link could form a cycle and keep the test running for ever. More names than slots
    // can only come from visiting a slot twice, so the walk gives up there.
    if (names.size() > list.slots.size()) {
      ADD_FAILURE() << "the order loops";
      break;
    }
  }
  EXPECT_EQ(list[slot].next, kListEnd) << "the walk ends at the tail sentinel";
  EXPECT_EQ(list[slot].prev, previous);
  EXPECT_EQ(list[0].prev, kListEnd);
  return names;
}

TEST(TextForms, RowOfTheWorkedExample) {
  NameArena names;
  DirEntry entry;
  entry.name = names.Add("README.TXT");
  entry.size = 512;
  entry.stamp = Stamp(1990, 3, 5, 14, 7, 22);
  EXPECT_EQ(NameText(entry), "README.TXT  ");
  EXPECT_EQ(DateText(entry), "03/05/90");
  EXPECT_EQ(TimeText(entry), "14:07:22");
  // The columns are 12 cells of name, 8 of date, 8 of time and 8 of size, with one space between
  // neighbours: 12 + 1 + 8 + 1 + 8 + 1 + 8 = 39.
  EXPECT_EQ(RowText(entry), "README.TXT   03/05/90 14:07:22      512");
  EXPECT_EQ(RowText(entry).size(), 39u);
}

TEST(TextForms, CornerCases) {
  struct Case {
    const char* name;
    std::int64_t size;
    const char* nameText;
    const char* sizeField;  // the last 8 cells of the screen row
  };
  // A size is written in full up to eight digits. One digit more and it turns to units of 1024
  // rounded down: 100000000 / 1024 = 97656.25 gives "97656K". 5 << 40 would need ten digits in K,
  // so it goes on to M: 5 * 1048576 = 5242880. In the names, a byte that is not UTF-8 and the
  // escape character each become "?", while the two bytes of "é" fill one cell.
  const Case cases[] = {
      {"", 0, "            ", "       0"},
      {"ABCDEFGH.TXT", 1, "ABCDEFGH.TXT", "       1"},
      {"a-much-longer-name.txt", 99999999, "a-much-long~", "99999999"},
      {"caf\xC3\xA9", 100000000, "caf\xC3\xA9        ", "  97656K"},
      {"bad\xFFname\x1B[2J", 5LL << 40, "bad?name?[2J", "5242880M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameArena names;
    DirEntry entry;
    entry.name = names.Add(c.name);
    entry.size = c.size;
    EXPECT_EQ(NameText(entry), c.nameText);
    const std::string row = RowText(entry);
    // Counted from the end because the "é" row has more bytes than cells. The size field is plain
    // ASCII, so its last 8 bytes are its 8 cells.
    EXPECT_EQ(row.substr(row.size() - 8), c.sizeField);
  }
}

TEST(TextForms, TheScreenNameIsMeasuredAndCutByItsCells) {
  // "中" and "文" take two cells each; the printed name shows them as "?".
  const std::string wide = "\xE4\xB8\xAD\xE6\x96\x87";
  struct Case {
    std::string name;
    std::size_t cells;
    std::string shown;
  };
  // A name that is too long gives one cell to "~" and shares out the rest, the larger half in
  // front: with 12 cells, "a-much" takes 6 and "e.txt" 5. Where a wide character does not fit the
  // front half, its spare cell goes to the end: "x" and two wide characters fill 5, "~" 1, and
  // three wide characters 6.
  const Case cases[] = {
      {"README.TXT", 12, "README.TXT  "},
      // Cut in the middle, the end kept: names that differ there read apart.
      {"a-much-longer-name.txt", 12, "a-much~e.txt"},
      {"quarterly report Q1.txt", 12, "quarte~1.txt"},
      {"quarterly report Q2.txt", 12, "quarte~2.txt"},
      {"quarterly report Q1.txt", 24, "quarterly report Q1.txt "},
      {"ABCDEFGHIJKL", 12, "ABCDEFGHIJKL"},  // exactly the field: whole
      {"quarterly report Q1.txt", 52, "quarterly report Q1.txt" + std::string(29, ' ')},
      {wide + wide + wide, 12, wide + wide + wide},                      // 12 cells: whole
      // Never half a character.
      {wide + wide + wide + "x", 12, wide + "\xE4\xB8\xAD~" + wide + "x"},
      {"x" + wide + wide + wide, 12, "x" + wide + "~\xE6\x96\x87" + wide},
      {"e\xCC\x81.txt", 12, "e\xCC\x81.txt       "},  // a mark joins its letter
      // A path of the tree keeps its end, where the entry's own name is: from
      // a "/" where the last parts fit, else its last cells.
      {"css/print.css", 12, "~/print.css "},
      {"img/logo.png", 12, "img/logo.png"},
      {"a/b/c/d/e/f/g.txt", 12, "~/e/f/g.txt "},
      {"linux/netfilter/ipset/ip_set_bitmap.h", 12, "~et_bitmap.h"},
      {"linux/netfilter/ipset/ip_set_bitmap.h", 32,
       "~/ipset/ip_set_bitmap.h" + std::string(9, ' ')},
      // Never half a character: five of two cells and "x" in eleven cells.
      {"d/" + wide + wide + wide + "x", 12, "~\xE6\x96\x87" + wide + wide + "x"},
      {"d/" + wide + wide + wide, 12, "~\xE6\x96\x87" + wide + wide + " "},
  };
  NameArena names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DirEntry entry;
    entry.name = names.Add(c.name);
    EXPECT_EQ(NameText(entry, c.cells), c.shown);
    EXPECT_EQ(CellWidth(NameText(entry, c.cells)), c.cells);
    // The other columns and their spaces take 27 cells (1 + 8 + 1 + 8 + 1 + 8) whatever the name's
    // width, so a row lines up with its neighbours even when names hold wide or combining
    // characters.
    EXPECT_EQ(CellWidth(RowText(entry, c.cells)), c.cells + 27);
  }
  // Without a cell count NameText gives the printed form, which differs from the 12-cell screen
  // form: each wide character becomes a single "?", and a long name loses its end instead of its
  // middle, as "a-much-long~" in CornerCases shows.
  DirEntry printed;
  printed.name = names.Add(wide + ".txt");
  EXPECT_EQ(NameText(printed), "??.txt      ");
}

TEST(TextForms, ShowsTheRealSecondWithinTheYearsOfTwoDigits) {
  struct Case {
    std::int64_t stamp;
    const char* date;
    const char* time;
  };
  // Stamps outside 1980 to 2107 are held at the nearest end of that range, time of day included:
  // one second before 1980 shows as 01/01/80 00:00:00, and the first second of 2108 as 12/31/07
  // 23:59:59. The extreme values make sure that the limit also holds far outside the range.
  const Case cases[] = {
      {Stamp(2024, 5, 17, 14, 20, 25), "05/17/24", "14:20:25"},  // an odd second
      {Stamp(1980, 1, 1, 0, 0, 1), "01/01/80", "00:00:01"},
      {Stamp(2107, 12, 31, 23, 59, 59), "12/31/07", "23:59:59"},
      {Stamp(1979, 12, 31, 23, 59, 59), "01/01/80", "00:00:00"},  // before 1980
      {0, "01/01/80", "00:00:00"},                                // the epoch, an empty slot
      {-5'000'000'000, "01/01/80", "00:00:00"},
      {Stamp(2108, 1, 1, 0, 0, 0), "12/31/07", "23:59:59"},       // after 2107
      {std::int64_t{1} << 62, "12/31/07", "23:59:59"},            // beyond the host's calendar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    DirEntry entry;
    entry.stamp = c.stamp;
    EXPECT_EQ(DateText(entry), c.date);
    EXPECT_EQ(TimeText(entry), c.time);
  }
}

TEST(TextForms, AnIsoDateIsWholeWhereTheNameKeepsTwelveCellsElseItsYearIsCut) {
  NameArena names;
  DirEntry entry;
  entry.name = names.Add("report.txt");
  entry.stamp = Stamp(2026, 12, 31, 23, 59, 58);
  entry.size = 42;
  EXPECT_EQ(DateText(entry, DateForm::kMonthDayYear), "12/31/26");
  EXPECT_EQ(DateText(entry, DateForm::kIso), "2026-12-31");
  EXPECT_EQ(DateText(entry, DateForm::kShortIso), "26-12-31");
  struct Case {
    std::size_t nameCells;
    DateForm form;
    const char* row;
  };
  // A full ISO date is two cells wider than the others, and those cells come out of the name
  // field. At 14 the name keeps 12, so the year is whole; at 13 it would keep only 11, so the year
  // is cut to two digits and the name field stays at 13.
  const Case cases[] = {
      {12, DateForm::kMonthDayYear, "report.txt   12/31/26 23:59:58       42"},
      {12, DateForm::kIso, "report.txt   26-12-31 23:59:58       42"},
      {13, DateForm::kIso, "report.txt    26-12-31 23:59:58       42"},
      {14, DateForm::kIso, "report.txt   2026-12-31 23:59:58       42"},
      {20, DateForm::kIso, "report.txt         2026-12-31 23:59:58       42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameCells);
    const std::string row = RowText(entry, c.nameCells, c.form);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(row.size(), c.nameCells + 27) << "the row keeps its width";
  }
}

TEST(TextForms, ExactReportSize) {
  DirEntry entry;
  entry.size = 123456789012;
  // Column 31 is where the size starts: 12 + 1 + 8 + 1 + 8 + 1. The report writes all twelve
  // digits there, past the eight cells of the screen row and without a unit.
  EXPECT_EQ(ReportRowText(entry).substr(31), "123456789012");
}

TEST(DirList, EmptySideLinksHeadToTail) {
  DirList list;
  ClearList(list);
  // With no entries the tail sentinel sits in slot 1, right behind the head. In general
  // LinkInOrder puts the tail in the slot after the last entry.
  LinkInOrder(list, 0);
  EXPECT_EQ(list[0].next, 1);
  EXPECT_EQ(list[0].prev, kListEnd);
  EXPECT_EQ(list[1].next, kListEnd);
  EXPECT_EQ(list[1].prev, 0);
  EXPECT_TRUE(WalkForward(list).empty());
  EXPECT_EQ(NewSlot(list), 2) << "a full table grows by a slot";
  EXPECT_EQ(list.slots.size(), 3u);
  // NewSlot finds a slot but does not claim it. Until the caller fills and links it, a second call
  // gives the same number and the table does not grow again.
  EXPECT_EQ(NewSlot(list), 2) << "the grown slot stays the one to use until it is used";
  EXPECT_EQ(list.slots.size(), 3u);
}

TEST(DirList, ALinkKeepsItsTextThroughARenameAndACopyToTheOtherSide) {
  DirList left;
  DirList right;
  ClearList(left);
  ClearList(right);
  ReserveSlots(left, 4);
  ReserveSlots(right, 4);
  SetEntry(left, 1, "link", 6, 0, attr::kArchive);
  SetLinkText(left, 1, "target");
  SetEntry(left, 2, "file", 6, 0, attr::kArchive);
  EXPECT_EQ(LinkText(left, left[1]), "target");
  EXPECT_EQ(LinkText(left, left[2]), "") << "a file has no text";
  SetName(left, 1, "renamed");
  EXPECT_EQ(LinkText(left, left[1]), "target");
  // The arguments are target list, source list, target slot, source slot. The text has to be found
  // through the right list afterwards, not only through the left one where it was set.
  CopyEntryInto(right, left, 1, 1);
  EXPECT_TRUE(right[1].link);
  EXPECT_EQ(LinkText(right, right[1]), "target");
  // A file copied over it makes it a file again, and a file in the old
  // link's name is no link.
  CopyEntryInto(right, left, 1, 2);
  EXPECT_FALSE(right[1].link);
  // Slot 3 takes the name that slot 1 had when its text was set. An empty result shows that the
  // text belongs to the entry and is not looked up by name.
  SetEntry(left, 3, "link", 1, 0, attr::kArchive);
  EXPECT_EQ(LinkText(left, left[3]), "");
}

TEST(DirList, NewSlotReusesTheLowestDeletedSlotFirst) {
  DirList list;
  ReserveSlots(list, 8);
  for (Slot i = 1; i <= 3; ++i) SetEntry(list, i, std::string(1, static_cast<char>('A' + i)), i, 0, 0x20);
  LinkInOrder(list, 3);
  // The entries "B", "C" and "D" fill slots 1 to 3 and the tail takes slot 4, so 5 is the first
  // slot free.
  EXPECT_EQ(NewSlot(list), 5) << "the first slot above the tail sentinel";
  Unlink(list, 2);
  list[2].deleted = true;
  Unlink(list, 1);
  list[1].deleted = true;
  // Slot 2 was deleted first, yet slot 1 is returned: the lowest number counts, not the order of
  // deletion.
  EXPECT_EQ(FindFreeSlot(list), 1);
  EXPECT_EQ(NewSlot(list), 1);
  EXPECT_EQ(list[2].name, "C") << "an unlinked slot keeps its fields";
}

TEST(DirList, UnlinkThenInsertAfterRestoresTheOrder) {
  DirList list;
  ReserveSlots(list, 6);
  for (Slot i = 1; i <= 4; ++i) SetEntry(list, i, std::string(1, static_cast<char>('A' + i)), 0, 0, 0);
  LinkInOrder(list, 4);
  // The copy is taken before any change and covers the whole table, so the comparison includes
  // both sentinels and the spare slot as well as the neighbours of slot 3.
  const std::vector<DirEntry> before = list.slots;
  Unlink(list, 3);
  InsertAfter(list, 3, 2);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(list.slots[i].next, before[i].next) << i;
    EXPECT_EQ(list.slots[i].prev, before[i].prev) << i;
  }
}

// Random mixes of adding and removing entries, as copy, move and delete do:
// the order always holds the live names ascending, each once, and count of them.
TEST(DirList, RandomAddsAndRemovesKeepTheOrder) {
  // A fixed seed makes each run take the same steps, so a failure can be repeated.
  std::mt19937 random(20261222);
  for (int round = 0; round < 50; ++round) {
    DirList list;
    const Slot initial = static_cast<Slot>(random() % 20);
    // No spare slots: the table grows as entries are added.
    ReserveSlots(list, static_cast<std::size_t>(initial) + 2);
    std::set<std::string> live;
    for (Slot i = 1; i <= initial; ++i) {
      std::string name = "N" + std::to_string(i * 10);
      live.insert(name);
      SetEntry(list, i, name, 1, 0, 0x20);
    }
    // Slots are filled in name order: "N10" < "N100" < "N110" < "N20"...
    std::vector<std::string> sorted(live.begin(), live.end());
    // The slots were filled by number, but LinkInOrder links them by slot and does not sort. The
    // names are therefore dealt out again in text order first, or the list would start out of
    // order.
    for (Slot i = 1; i <= initial; ++i) SetName(list, i, sorted[static_cast<std::size_t>(i - 1)]);
    LinkInOrder(list, initial);
    list.count = initial;

    for (int step = 0; step < 200; ++step) {
      if (random() % 2 == 0 && list.count > 0) {
        // Remove a random live entry.
        auto it = std::next(live.begin(), static_cast<long>(random() % live.size()));
        Slot slot = list[0].next;
        while (list[slot].name != *it) slot = list[slot].next;
        Unlink(list, slot);
        // Unlink takes the slot out of the order; the flag offers it to NewSlot again, and the
        // count is kept by the caller. All three steps belong to one removal.
        list[slot].deleted = true;
        --list.count;
        live.erase(it);
      } else {
        const Slot slot = NewSlot(list);
        ASSERT_GT(slot, 0);
        ASSERT_LT(static_cast<std::size_t>(slot), list.slots.size());
        const std::string name = "N" + std::to_string(random() % 1000);
        // Each name may be live once. Skipping here loses nothing, since the slot from NewSlot was
        // neither filled nor linked and will be offered again.
        if (live.count(name) != 0) continue;
        // The predecessor: the last live entry with a smaller name.
        Slot predecessor = 0;
        // The search starts at the head, so 0 remains the answer for an empty list or a name below
        // all others. It looks one entry ahead and stops before the tail. With "N10" and "N20"
        // live, "N15" gets the slot of "N10".
        while (list[list[predecessor].next].next > 0 && list[list[predecessor].next].name < name) {
          predecessor = list[predecessor].next;
        }
        SetName(list, slot, name);
        InsertAfter(list, slot, predecessor);
        // A reused slot was flagged deleted when its old entry went. The flag must be off while
        // the slot is linked, as WalkForward expects of each entry it meets.
        list[slot].deleted = false;
        ++list.count;
        live.insert(name);
      }
      const std::vector<std::string> walked = WalkForward(list);
      // The set iterates in ascending order, so it serves as the model for both the order and the
      // content of the list after a step.
      ASSERT_EQ(walked, std::vector<std::string>(live.begin(), live.end())) << "step " << step;
      ASSERT_EQ(static_cast<std::size_t>(list.count), walked.size());
    }
  }
}

}  // namespace
}  // namespace sidewise
