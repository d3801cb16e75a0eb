// Where a renamed entry lands: on the page, which is rebuilt, or off it, where
// the window follows it; the bar goes with it, the view stays the merge of both
// lists between the tops and the belows, and a later copy finds every name in place.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_loop.h"
#include "fileops/entry_operations.h"
#include "platform/files.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"
#include "tests/fakes/test_keys.h"

namespace sidewise::testing {
namespace {

// Names "<prefix>01" to "<prefix><last>".
std::vector<std::string> Numbered(const std::string& prefix, int last) {
  std::vector<std::string> names;
  for (int i = 1; i <= last; ++i) names.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
  return names;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The slot of the named live entry of the list, 0 when there is none.
Slot SlotNamed(const DirList& list, const std::string& name) {
  for (Slot s = list[0].next; RealForward(list, s); s = list[s].next) {
    if (list[s].name == name) return s;
  }
  return 0;
}

// Checks the tables and the view after an operation at the bar's row.
void ExpectSound(Loaded& l, Side side, int row, Slot slot) {
  ExpectListConsistent(l.state().left);
  ExpectListConsistent(l.state().right);
  const ScreenBar bar{true, row, ColumnOfSide(side), slot};
  ExpectViewConsistent(l.program, &bar);
  EXPECT_EQ(slot, l.SlotAt(side, row)) << "the selection is the bar's row";
}

// Copies the entry at the bar to the other side when the row shows a file
// there, as the C key does; the target list must still hold each name once.
void CopyAtBar(Loaded& l, Side side, int row, Slot& slot) {
  if (!ShowsEntry(l.state(), side, row)) return;
  if (l.state().List(side)[slot].attr == attr::kDirectory) return;
  EXPECT_EQ(CopyCommand(l.state(), l.platform, slot, row, side), kCopyDone);
  ExpectListConsistent(l.state().List(OtherSide(side)));
  ExpectViewConsistentButColours(l.program);
}

struct RenameCase {
  const char* title;
  std::vector<std::string> left;
  std::vector<std::string> right;
  int scroll;  // rows scrolled down before the rename
  Side side;
  std::string oldName;
  std::string newName;
  int newRow;          // the row that shows the new name on its side, and the bar
  std::uint8_t attr;   // the renamed entry's attributes afterwards
};

TEST(RenamePlacement, TheViewStaysTheMergeBetweenTheTopsAndBelows) {
  const std::vector<std::string> jumbled = {"b", "c", "c2", "d", "e", "f", "g", "h", "i", "j", "k"};
  const std::vector<RenameCase> cases = {
      {"a name after its own top but before the other side's top: the window goes up to it",
       Joined({"a"}, Numbered("m", 20)), jumbled, 14, Side::kLeft, "m01", "c2", 6, 0x20},
      {"a name equal to the other side's top pairs with it above the page: up to it",
       Joined({"a"}, Numbered("m", 20)), jumbled, 14, Side::kLeft, "m01", "k", 6, 0x20},
      {"a name just after the other side's top lands on the first row",
       Joined({"a"}, Numbered("m", 20)), Joined(jumbled, {"n1", "n2"}), 14, Side::kLeft, "m01",
       "ka", 6, 0x20},
      {"a name below its own top's other side, scrolled on the right",
       jumbled, Joined({"a"}, Numbered("m", 20)), 14, Side::kRight, "m03", "c", 6, 0x20},
      {"a name that a shown entry of the other side holds joins its row",
       {"a", "c"}, {"b", "d"}, 0, Side::kLeft, "a", "d", 10, 0x20},
      {"renaming one half of a pair splits the row", {"a", "b"}, {"a", "b"}, 0, Side::kLeft,
       "a", "c", 10, 0x20},
      {"a name equal to the other side's below pairs with it below the page: down to it",
       Numbered("a", 20), {"b"}, 0, Side::kLeft, "a05", "b", 18, 0x20},
      {"a name between its side's last row and below, after the other's below: down to it",
       Joined(Numbered("a", 11), {"z"}), Numbered("b", 20), 0, Side::kLeft, "a03", "c", 18, 0x20},
      {"a name that begins with a dot becomes hidden", {"f", "g"}, {}, 0, Side::kLeft, "f",
       ".f", 8, 0x22},
      {"a name that no longer begins with a dot is no longer hidden", {".f", "g"}, {"g"}, 0,
       Side::kLeft, ".f", "h", 9, 0x20},
  };
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.title);
    Sides sides;
    for (const std::string& name : c.left) sides.Put(Side::kLeft, name, name);
    for (const std::string& name : c.right) sides.Put(Side::kRight, name, name);
    Loaded l;
    sides.Load(l.program);
    l.state().safety = false;
    for (int i = 0; i < c.scroll; ++i) HandleKey(l.state(), l.program.platform, key::kDown);

    int row = l.Row(c.side, c.oldName);
    ASSERT_NE(row, 0) << c.oldName << " is not on the page";
    Slot slot = l.SlotAt(c.side, row);
    l.program.keyboard.Type(c.newName + "\r");
    RenameCommand(l.state(), l.platform, slot, row, c.side);
    EXPECT_TRUE(l.watcher.dialogs.empty()) << l.watcher.dialogs.front();
    EXPECT_EQ(ReadFile(sides.Path(c.side, c.newName)), c.oldName);
    ExpectSound(l, c.side, row, slot);
    EXPECT_EQ(l.Row(c.side, c.newName), c.newRow);
    EXPECT_EQ(row, c.newRow) << "the bar follows the entry";
    EXPECT_TRUE(l.program.AttrRun(ColumnOfSide(c.side), row, 39, l.state().colours.barAttr));
    const DirList& list = l.state().List(c.side);
    const Slot renamed = SlotNamed(list, c.newName);
    ASSERT_NE(renamed, 0);
    EXPECT_EQ(int{list[renamed].attr}, int{c.attr});

    CopyAtBar(l, c.side, row, slot);
    EXPECT_TRUE(l.watcher.dialogs.empty()) << l.watcher.dialogs.front();
  }
}

// Random lists, scroll positions and renames on either side, each followed by
// a copy at the bar: the view and the lists stay sound throughout.
TEST(RenamePlacement, RandomRenamesKeepTheViewSound) {
  std::mt19937 random(20260417);
  std::vector<std::string> pool;
  for (const char a : std::string("bcd")) {
    pool.emplace_back(1, a);
    for (const char b : std::string("bcd")) {
      pool.push_back(std::string{a, b});
      for (const char c : std::string("bc")) pool.push_back(std::string{a, b, c});
    }
  }
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Sides sides;
    for (const std::string& name : pool) {
      if (random() % 2 == 0) sides.Put(Side::kLeft, name, name, random() % 2 ? kOldTime : kNewTime);
      if (random() % 2 == 0) sides.Put(Side::kRight, name, name, random() % 2 ? kOldTime : kNewTime);
    }
    Loaded l;
    sides.Load(l.program);
    l.state().safety = false;
    const int scroll = static_cast<int>(pick(static_cast<std::size_t>(MergedRows(l.state()).size())));
    for (int i = 0; i < scroll; ++i) HandleKey(l.state(), l.program.platform, key::kDown);

    ScreenBar bar{true, kFirstListRow, kLeftColumn, 0};
    PaintBar(l.state(), bar.column, bar.row);
    for (int step = 0; step < 6; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      // A file shown on a random row of a random side.
      const Side side = random() % 2 == 0 ? Side::kLeft : Side::kRight;
      const DirList& list = l.state().List(side);
      std::vector<int> rows;
      for (int row = kFirstListRow; row <= kLastListRow; ++row) {
        if (!ShowsEntry(l.state(), side, row)) continue;
        if (list[l.SlotAt(side, row)].attr != attr::kDirectory) rows.push_back(row);
      }
      if (rows.empty()) continue;
      int row = rows[pick(rows.size())];
      Slot slot = l.SlotAt(side, row);
      // The bar moves there, as the keys would move it.
      LiftBar(l.state(), bar.column, bar.row);
      bar = ScreenBar{true, row, ColumnOfSide(side), slot};
      PaintBar(l.state(), bar.column, bar.row);
      std::vector<std::string> free;
      for (const std::string& name : pool) {
        if (SlotNamed(list, name) == 0) free.push_back(name);
      }
      if (free.empty()) continue;
      const std::string newName = free[pick(free.size())];
      SCOPED_TRACE(std::string(list[slot].name) + " -> " + newName);

      l.program.keyboard.Type(newName + "\r");
      RenameCommand(l.state(), l.platform, slot, row, side);
      ASSERT_TRUE(l.watcher.dialogs.empty()) << l.watcher.dialogs.front();
      bar.row = row;  // the bar followed the entry
      ExpectSound(l, side, row, slot);
      EXPECT_EQ(l.state().List(side)[slot].name, newName);
      CopyAtBar(l, side, row, slot);
      ASSERT_TRUE(l.watcher.dialogs.empty()) << l.watcher.dialogs.front();
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace sidewise::testing
