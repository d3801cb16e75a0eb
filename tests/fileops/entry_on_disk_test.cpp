/*
 * Checks how a listed entry is matched with the file on disk, first through SameAsListed on
 * hand-made values, then through copy, edit and delete commands on real directories. In the later
 * tests Sides holds the directories and Loaded the program that reads them, so files are put in
 * place before Load.
 */
#include "fileops/entry_on_disk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/input.h"
#include "app/main_loop.h"
#include "app/commands.h"
#include "fileops/entry_operations.h"
#include "tests/fakes/test_keys.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

TEST(SameAsListed, ComparesTheIdentityWhereKnownTheSizeAndTheSecond) {
  DirEntry listed;
  listed.size = 10;
  listed.stamp = 1000;
  listed.inode = 7;
  listed.device = 3;
  FoundEntry same;
  same.size = 10;
  same.stamp = 1000;
  same.inode = 7;
  same.device = 3;
  struct Case {
    const char* what;
    FoundEntry found;
    bool same;
  };
  // Changes one field of a fresh copy, so each failing case points at the field that decided it.
  auto with = [&same](auto change) {
    FoundEntry found = same;
    change(found);
    return found;
  };
  const Case cases[] = {
      {"the file listed", same, true},
      {"another inode", with([](FoundEntry& f) { f.inode = 8; }), false},
      {"another device", with([](FoundEntry& f) { f.device = 4; }), false},
      {"another size", with([](FoundEntry& f) { f.size = 11; }), false},
      {"a second later", with([](FoundEntry& f) { f.stamp = 1001; }), false},
      {"another attribute alone", with([](FoundEntry& f) { f.attr = 0x21; }), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SameAsListed(listed, c.found), c.same);
  }
  // A directory is the one listed while its identity is: what it holds moves
  // its size and time.
  listed.attr = 0x10;
  // Wraps with, setting the directory bit before the change. The listed entry gets the same bit
  // above, so both sides of the comparison are directories.
  auto directory = [&with](auto change) {
    return with([&change](FoundEntry& f) {
      f.attr = 0x10;
      change(f);
    });
  };
  EXPECT_TRUE(SameAsListed(listed, directory([](FoundEntry& f) { f.stamp = 2000; })));
  EXPECT_FALSE(SameAsListed(listed, directory([](FoundEntry& f) { f.inode = 8; })));
  listed.attr = 0;
  // An entry whose identity the read could not learn is compared without it.
  listed.inode = 0;
  listed.device = 0;
  // With the listed inode and device at 0, inode 99 no longer counts against the file, while the
  // size, 0 against 10, still does.
  EXPECT_TRUE(SameAsListed(listed, with([](FoundEntry& f) { f.inode = 99; })));
  EXPECT_FALSE(SameAsListed(listed, with([](FoundEntry& f) { f.size = 0; })));
}

TEST(EntryOnDisk, ACopyMadeHereIsTheFileItsEntryListsAndDeletesAtOnce) {
  Sides sides;
  sides.Put(Side::kLeft, "f", "contents", kOldTime);
  Loaded l;
  sides.Load(l.program);
  const int row = l.Row(Side::kLeft, "f");
  Slot slot = l.SlotAt(Side::kLeft, row);
  ASSERT_EQ(CopyCommand(l.state(), l.platform, slot, row, Side::kLeft), kCopyDone);
  // The right half of the row was blank before the copy, so its slot can only be looked up now.
  Slot copied = l.SlotAt(Side::kRight, row);
  DeleteCommand(l.state(), l.platform, copied, row, Side::kRight);
  // A box here would mean the new entry did not match the file just written. The message is built
  // only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(l.watcher.dialogs.empty()) << l.watcher.dialogs.front();
  EXPECT_EQ(access(sides.Path(Side::kRight, "f").c_str(), F_OK), -1);
  EXPECT_EQ(access(sides.Path(Side::kLeft, "f").c_str(), F_OK), 0);
}

TEST(EntryOnDisk, AfterAnEntryLeavesTheBarSelectsWhatItsRowShows) {
  // E on a file that has gone: the main loop's bar then names the entry that
  // moved up into the row, so that the next command acts on that one.
  Sides sides;
  sides.Put(Side::kLeft, "a", "a");
  sides.Put(Side::kLeft, "b", "b");
  Loaded l;
  sides.Load(l.program);
  // Removed after Load, so the list still shows it.
  ASSERT_EQ(unlink(sides.Path(Side::kLeft, "a").c_str()), 0);
  const int row = l.Row(Side::kLeft, "a");
  ScreenBar selection;
  HandleKey(l.state(), l.platform, selection, key::kF5);
  // One Down for each row between the first list row and the entry's.
  for (int r = kFirstListRow; r < row; ++r) HandleKey(l.state(), l.platform, selection, key::kDown);
  l.program.keyboard.Type("\r\r");
  HandleKey(l.state(), l.platform, selection, 'E');
  EXPECT_EQ(l.watcher.dialogs, std::vector<std::string>{"ERROR: FILE NOT FOUND"});
  EXPECT_EQ(l.Row(Side::kLeft, "b"), row);
  // A selection that kept the slot of the entry that left would send the next command to the wrong
  // one.
  EXPECT_EQ(selection.slot, l.SlotAt(Side::kLeft, row));
  // With Safety off, D asks nothing and needs no further key.
  l.state().safety = false;
  HandleKey(l.state(), l.platform, selection, 'D');
  EXPECT_EQ(access(sides.Path(Side::kLeft, "b").c_str(), F_OK), -1) << "b is the one deleted";
  ExpectListConsistent(l.state().left);
  // Only "." and ".." remain.
  EXPECT_EQ(l.state().left.count, 2);
}

}  // namespace
}  // namespace sidewise::testing
