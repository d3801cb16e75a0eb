/*
 * Runs the edit command on real files in temporary directories, with a fake editor that records
 * the paths it is given. Each test puts files on disk, fills both lists from them and shows the
 * page, then runs the command and looks at the message, the entry and the screen. Changes made to
 * the disk after the fill produce an out-of-date listing. The fake's outcome, failure and onRun
 * must be set before the command, because onRun plays what happens while the editor is open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/commands.h"
#include "tests/fileops/edit_menu_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise {
namespace {

using testing::Capture;
using testing::FirstDifference;
using testing::Picture;
using testing::Stamp;
using testing::TwoSides;
using testing::ColumnOfSide;
using testing::kColumnWidth;
using testing::kRightColumn;
using testing::SideOfColumn;

// Spoils the whole screen as a full-screen editor would, so that a comparison with an earlier
// picture passes only if the command has put everything back.
void Scribble(Display& display) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      display.Put(column, row, Cell{U'X', 0x4F});
  }
}

// The edit command on the entry of the column's side at the row.
void Edit(TwoSides& sides, int column, Slot slot, int row) {
  EditCommand(sides.state, sides.platform, slot, row, SideOfColumn(column));
}

// Inode, device, mark and links are left out: two entries are the same here when their name, size,
// time and attribute agree.
bool SameEntry(const DirEntry& a, const DirEntry& b) {
  return a.name == b.name && a.size == b.size && a.stamp == b.stamp && a.attr == b.attr;
}

TEST(EditEntry, RefusesWhatCannotBeEditedAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(TwoSides&)> setUp;  // fills the left side
    int column;
    const char* message;
  };
  // Lists an ordinary three-byte file and then overwrites the attribute in the list alone, so the
  // refusal must come from the listed bits and not from the disk. The inner function copies bits,
  // because it runs after this call has returned.
  auto oneFile = [](std::uint8_t bits) {
    return [bits](TwoSides& sides) {
      sides.tree.File("L/a.txt", "abc");
      sides.Fill(Side::kLeft, {"a.txt"});
      sides.state.left[1].attr = bits;
    };
  };
  const std::vector<Case> cases = {
      {"an empty half", oneFile(attr::kArchive), kRightColumn, "CAN NOT EDIT"},
      {"only hidden", oneFile(attr::kHidden), kLeftColumn, "CAN NOT EDIT"},
      {"only system", oneFile(attr::kSystem), kLeftColumn, "CAN NOT EDIT"},
      {"a volume label", oneFile(attr::kVolume), kLeftColumn, "CAN NOT EDIT"},
      {"a directory", oneFile(attr::kDirectory), kLeftColumn, "CAN NOT EDIT"},
      // A directory by its bit, whatever the others.
      {"a hidden directory", oneFile(0x12), kLeftColumn, "CAN NOT EDIT"},
      {"a directory without write permission", oneFile(0x11), kLeftColumn, "CAN NOT EDIT"},
      {"a hidden directory on disk",
       [](TwoSides& sides) {
         sides.tree.Dir("L/.d");
         sides.Fill(Side::kLeft, {".d"});
       },
       kLeftColumn, "CAN NOT EDIT"},
      {"a hidden FIFO, never opened",
       [](TwoSides& sides) {
         const std::string fifo = sides.tree.Path("L/.p");
         // Opening a FIFO that has no writer would block the test, so a command that tried it
         // would hang here. A failing ASSERT leaves only this setup function, not the test around
         // it.
         ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
         sides.Fill(Side::kLeft, {".p"});
         ASSERT_EQ(sides.state.left[1].attr, attr::kHidden | attr::kSystem);
       },
       kLeftColumn, "FILE ACCESS DENIED"},
      {"a file replaced by a link since it was listed",
       [](TwoSides& sides) {
         sides.tree.File("L/a.txt", "abc");
         sides.Fill(Side::kLeft, {"a.txt"});
         const std::string outside = sides.tree.File("outside.txt", "not in either tree");
         // The swap comes after Fill, so the entry still describes the regular file while its path
         // now leads through a link to a file outside both sides.
         std::filesystem::remove(sides.tree.Path("L/a.txt"));
         std::filesystem::create_symlink(outside, sides.tree.Path("L/a.txt"));
       },
       kLeftColumn, "FILE CHANGED SINCE LISTED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoSides sides;
    c.setUp(sides);
    sides.Fill(Side::kRight, {});
    sides.Show(c.column);
    // Slot 1 is the one entry the setup listed. It is compared in the empty-half case as well,
    // where the bar is on the other side.
    const DirEntry entryBefore = sides.state.left[1];
    const Picture before = Capture(sides.base.display);
    // The key that closes the message box has to be queued before the command runs; reading it is
    // also what records the message.
    sides.keyboard.Type(" ");
    // The slot is looked up from the row and the bar's side, so the empty-half case passes on what
    // the lookup gives for a blank half.
    const Slot slot = SlotAtRowOf(sides.state, SideOfColumn(c.column), kFirstListRow);
    Edit(sides, c.column, slot, kFirstListRow);
    EXPECT_EQ(sides.keyboard.Shown(), std::vector<std::string>{c.message});
    // A refusal has to come before the editor is started, not after it returns.
    EXPECT_TRUE(sides.base.editor.paths.empty());
    EXPECT_EQ(FirstDifference(Capture(sides.base.display), before), "");
    EXPECT_TRUE(SameEntry(sides.state.left[1], entryBefore));
  }
}

TEST(EditEntry, AFileGoneFromDiskLeavesTheListAndTheView) {
  TwoSides sides;
  sides.tree.File("L/a.txt", "abc");
  sides.tree.File("L/b.txt", "b");
  sides.Fill(Side::kLeft, {"a.txt", "b.txt"});
  sides.Fill(Side::kRight, {});
  sides.Show();
  // The file goes after the page is shown, so the command meets an entry whose file is missing.
  std::filesystem::remove(sides.tree.Path("L/a.txt"));
  sides.keyboard.Type(" ");
  Edit(sides, kLeftColumn, sides.SlotOf(Side::kLeft, "a.txt"),
            kFirstListRow);
  EXPECT_EQ(sides.keyboard.Shown(), std::vector<std::string>{"FILE NOT FOUND"});
  EXPECT_TRUE(sides.base.editor.paths.empty());
  EXPECT_EQ(sides.SlotOf(Side::kLeft, "a.txt"), 0);
  EXPECT_EQ(sides.state.left.count, 1);
  // Only the one byte of b.txt is left; the three bytes of a.txt have gone from the total with its
  // entry.
  EXPECT_EQ(sides.state.left.bytesUsed, 1);
  EXPECT_EQ(sides.base.Text(kLeftColumn, 6, 5), "b.txt") << "the row closed";
  EXPECT_TRUE(sides.base.AttrRun(kLeftColumn, 6, kColumnWidth, sides.state.colours.barAttr));
}

TEST(EditEntry, OpensOtherAttributesAndAnAbandonedEditLeavesAllAsItWas) {
  // 0x22 has the hidden bit together with another one and is opened, although hidden alone is
  // refused.
  for (const std::uint8_t bits : {std::uint8_t{0x22}, std::uint8_t{0x01}, std::uint8_t{0x00}}) {
    SCOPED_TRACE("attr " + std::to_string(bits));
    TwoSides sides;
    sides.tree.File("L/a.txt", "abc");
    sides.Fill(Side::kLeft, {"a.txt"});
    sides.Fill(Side::kRight, {});
    sides.state.left[1].attr = bits;
    sides.Show();
    const DirEntry entryBefore = sides.state.left[1];
    const Picture before = Capture(sides.base.display);
    sides.base.editor.outcome = EditOutcome::kAbandoned;
    // The file really grows on disk here. The entry must still keep its old size and time, since
    // the outcome says the edit was abandoned.
    sides.base.editor.onRun = [&sides](const std::string& path) {
      Scribble(sides.base.display);
      std::ofstream(path, std::ios::app) << "more";
    };
    Edit(sides, kLeftColumn, 1, kFirstListRow);
    EXPECT_EQ(sides.base.editor.paths, std::vector<std::string>{sides.Dir(Side::kLeft) + "a.txt"});
    EXPECT_EQ(FirstDifference(Capture(sides.base.display), before), "");
    EXPECT_TRUE(SameEntry(sides.state.left[1], entryBefore));
    EXPECT_TRUE(sides.keyboard.messages.empty());
  }
}

TEST(EditEntry, SavedEditRefreshesEntryRowAndTheOtherHalfsColour) {
  TwoSides sides;
  sides.tree.File("L/a.txt", "abc");
  sides.tree.File("R/a.txt", "xyz");
  sides.Fill(Side::kLeft, {"a.txt"});
  sides.Fill(Side::kRight, {"a.txt"});
  sides.state.left[1].stamp = Stamp(1985, 1, 1);  // older than the right one
  sides.state.right[1].stamp = Stamp(1990, 1, 1);
  sides.Show();
  // Makes sure the right half starts as the newer one; otherwise the change to olderAttr below
  // would prove nothing.
  ASSERT_TRUE(sides.base.AttrRun(kRightColumn, 6, kColumnWidth, sides.state.colours.newerAttr));
  const Picture before = Capture(sides.base.display);
  const auto countBefore = sides.state.left.count;
  const auto bytesBefore = sides.state.left.bytesUsed;
  sides.base.editor.outcome = EditOutcome::kSaved;
  sides.base.editor.onRun = [&sides](const std::string& path) {
    Scribble(sides.base.display);
    // Eight bytes replace three, which gives the size of 8 and the 5 bytes more in use that are
    // checked below.
    std::ofstream(path, std::ios::trunc) << "abcdefgh";
  };

  Edit(sides, kLeftColumn, 1, kFirstListRow);

  // The save takes the current time, so the expected stamp is read from the disk. That time is
  // later than 1990, which turns the right half from newer to older.
  FoundEntry onDisk;
  ASSERT_EQ(sides.base.files.Lookup(sides.Dir(Side::kLeft) + "a.txt", onDisk), code::kOk);
  const DirEntry& entry = sides.state.left[1];
  EXPECT_EQ(entry.size, 8);
  EXPECT_EQ(entry.stamp, onDisk.stamp);
  EXPECT_EQ(entry.inode, onDisk.inode) << "the entry names the file as saved";
  EXPECT_EQ(sides.base.Text(kLeftColumn, 6, kColumnWidth), RowText(entry));
  EXPECT_TRUE(sides.base.AttrRun(kLeftColumn, 6, kColumnWidth, sides.state.colours.barAttr));
  EXPECT_TRUE(sides.base.AttrRun(kRightColumn, 6, kColumnWidth, sides.state.colours.olderAttr));
  // The count stays; bytes used take the saved size.
  EXPECT_EQ(sides.state.left.count, countBefore);
  EXPECT_EQ(sides.state.left.bytesUsed, bytesBefore + 5);
  Picture after = Capture(sides.base.display);
  // Rows that may change are overwritten with their earlier cells, so the comparison covers the
  // rest of the screen, including what Scribble spoiled.
  for (const int row : {6, 23, 24, 25}) {  // the row, and the counts shown afresh
    for (int column = 1; column <= kScreenColumns; ++column) {
      // The picture is stored row by row from index 0: with 80 columns, row 6 column 1 is index
      // 400.
      const auto i = static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
      after[i] = before[i];
    }
  }
  EXPECT_EQ(FirstDifference(after, before), "") << "only row 6 and the counts change";
}

TEST(EditEntry, FileGoneAfterSavingKeepsTheEntryAndRedrawsItsRow) {
  TwoSides sides;
  sides.tree.File("L/a.txt", "abc");
  sides.Fill(Side::kLeft, {"a.txt"});
  sides.Fill(Side::kRight, {});
  sides.Show();
  const DirEntry entryBefore = sides.state.left[1];
  sides.base.editor.outcome = EditOutcome::kSaved;
  // The editor reports a save, but the path is gone when it returns, so there is no new size or
  // time to read. Unlike a file missing before the edit, this keeps the entry and shows no
  // message.
  sides.base.editor.onRun = [](const std::string& path) { std::filesystem::remove(path); };
  Edit(sides, kLeftColumn, 1, kFirstListRow);
  EXPECT_TRUE(SameEntry(sides.state.left[1], entryBefore));
  EXPECT_EQ(sides.base.Text(kLeftColumn, 6, kColumnWidth), RowText(entryBefore));
  EXPECT_TRUE(sides.keyboard.messages.empty());
}

TEST(EditEntry, AFileTheEditorCannotLoadShowsWhyAndTheScreenComesBack) {
  struct Case {
    MessageCode failure;
    const char* message;
  };
  // The file is an ordinary one that gets past the command's own refusals, so each message has to
  // come from the failure code the editor hands back.
  for (const Case c : {Case{code::kAccessDenied, "FILE ACCESS DENIED"},
                       Case{code::kFileTooLargeToEdit, "FILE TOO LARGE TO EDIT"},
                       Case{code::kCannotEdit, "CAN NOT EDIT"}}) {
    SCOPED_TRACE(c.message);
    TwoSides sides;
    sides.tree.File("L/a.txt", "abc");
    sides.Fill(Side::kLeft, {"a.txt"});
    sides.Fill(Side::kRight, {});
    sides.Show();
    const DirEntry entryBefore = sides.state.left[1];
    const Picture before = Capture(sides.base.display);
    sides.base.editor.outcome = EditOutcome::kFailed;
    sides.base.editor.failure = c.failure;
    sides.keyboard.Type(" ");
    Edit(sides, kLeftColumn, 1, kFirstListRow);
    EXPECT_EQ(sides.keyboard.Shown(), std::vector<std::string>{c.message});
    EXPECT_EQ(FirstDifference(Capture(sides.base.display), before), "");
    EXPECT_TRUE(SameEntry(sides.state.left[1], entryBefore));
  }
}

}  // namespace
}  // namespace sidewise
