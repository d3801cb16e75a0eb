// Copy, move, delete and rename on real directories, each case followed by
// the same checks of the tables, the view, the counts and the keys.

#include "app/commands.h"
#include "fileops/entry_operations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

constexpr const char* kCopyOver = "WARNING: COPY OVER FILE ?";
constexpr FileTime kLaterTime{1400000000, 5};

// Runs an operation on the named entry of the side; returns the slot it leaves.
struct Op {
  // Held by reference, so the Loaded must outlive the Op.
  Loaded& l;
  Side side;
  std::string name;
  int row = 0;
  Slot slot = 0;
  std::uint16_t result = 0;

  // A name that is not on the page gives row 0, which has no slot to look up, so slot stays 0.
  Op(Loaded& loaded, Side s, std::string n) : l(loaded), side(s), name(std::move(n)) {
    row = l.Row(side, name);
    slot = row == 0 ? 0 : l.SlotAt(side, row);
  }
  // The same on a given row (an empty half, for instance).
  Op(Loaded& loaded, Side s, int r) : l(loaded), side(s), row(r), slot(loaded.SlotAt(s, r)) {}

  // Returns the object itself, so that a case can build, run and read the result in one
  // expression.
  Op& Copy() {
    result = CopyCommand(l.state(), l.platform, slot, row, side);
    return *this;
  }
  Op& Move() {
    result = MoveCommand(l.state(), l.platform, slot, row, side);
    return *this;
  }
  // The command reports no result, so result stays 0 and the cases judge by the disk, the lists
  // and the boxes.
  Op& Delete() {
    DeleteCommand(l.state(), l.platform, slot, row, side);
    return *this;
  }
  // The new name can sort elsewhere, so the command changes row as well; the cases read row and
  // slot back from here to see where the bar went.
  Op& Rename() {
    RenameCommand(l.state(), l.platform, slot, row, side);
    return *this;
  }
};

// One scripted run. setup prepares the disk before the program reads it, act runs the commands and
// checks what holds only at that moment, and check looks at the end state. dialogs lists the boxes
// that must come up, in order, and keys must be used up to the last one.
struct PathCase {
  const char* title;
  std::function<void(Sides&)> setup;
  bool safety;
  std::string keys;  // the answers to the boxes, typed in order
  std::function<void(Loaded&, Sides&)> act;
  std::vector<std::string> dialogs;
  std::function<void(Loaded&, Sides&)> check;
};

// Gives 0 when the path cannot be read. The same inode under the new path shows that a file was
// renamed and not copied.
ino_t InodeOf(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Looks at a link itself and not at its target, so a link with a missing target still exists, and
// removing a link can be told from removing what it points to.
bool Exists(const std::string& path) {
  struct stat info{};
  return lstat(path.c_str(), &info) == 0;
}

// The status rows as ShowCounts writes them now must be what the screen shows.
// The free bytes are left out: other programs change them meanwhile.
void ExpectCountsShown(Loaded& l) {
  // The rows are saved first because ShowCounts draws over them on the same screen.
  std::vector<std::string> before;
  for (int row = 19; row <= 25; ++row) before.push_back(l.program.Row(row));
  ShowCounts(l.state(), l.platform);
  for (int row = 19; row <= 25; ++row) {
    const std::string now = l.program.Row(row);
    if (now.find("FREE") != std::string::npos) continue;
    EXPECT_EQ(now, before[static_cast<std::size_t>(row - 19)]) << "status row " << row;
  }
}

void ExpectEqualFiles(const std::string& a, const std::string& b) {
  EXPECT_EQ(ReadFile(a), ReadFile(b));
  EXPECT_EQ(TimeOf(a), TimeOf(b)) << "last-write time to the nanosecond";
}

// The order matters: Load reads what setup wrote, and the keys are queued before act because the
// boxes read them while a command runs. rightBase can put the right directory on another file
// system than the left one.
void RunCase(const PathCase& c, const std::string& rightBase = "") {
  SCOPED_TRACE(c.title);
  Sides sides("/tmp", rightBase);
  c.setup(sides);
  Loaded l;
  sides.Load(l.program);
  l.state().safety = c.safety;
  l.program.keyboard.Type(c.keys);
  c.act(l, sides);
  EXPECT_EQ(l.watcher.dialogs, c.dialogs);
  // A question that failed to come up would leave its answer in the queue.
  EXPECT_TRUE(l.program.keyboard.Empty()) << "keys left unread";
  ExpectListConsistent(l.state().left);
  ExpectListConsistent(l.state().right);
  ExpectViewConsistentButColours(l.program);
  // Runs after the view check, since it draws the counts again.
  ExpectCountsShown(l);
  c.check(l, sides);
}

// Gives one pair that differs in text and time, one file only on the left and one only on the
// right. With "." and ".." each list starts at 4 entries, the number the counts in the cases start
// from.
void TwoFiles(Sides& s) {
  s.Put(Side::kLeft, "a.txt", "left a", kNewTime);
  s.Put(Side::kRight, "a.txt", "old right a", kOldTime);
  s.Put(Side::kLeft, "b.txt", "only left b", kNewTime);
  s.Put(Side::kRight, "c.txt", "only right c", kOldTime);
}

// The table is built on the first call and kept, so the reference stays valid. Each case gets its
// own directories and program from RunCase, so the cases do not depend on their order.
const std::vector<PathCase>& CopyAndMoveCases() {
  static const std::vector<PathCase> cases = {
      {"copy to an empty half adds an entry in name order", TwoFiles, false, "",
       [](Loaded& l, Sides&) {
         Op op(l, Side::kLeft, "b.txt");
         // Kept aside because the command can change op.slot.
         const Slot before = op.slot;
         op.Copy();
         EXPECT_EQ(op.result, kCopyDone);
         EXPECT_EQ(op.slot, before) << "the selection stays";
       },
       {},
       [](Loaded& l, Sides& s) {
         ExpectEqualFiles(s.Path(Side::kLeft, "b.txt"), s.Path(Side::kRight, "b.txt"));
         const int row = l.Row(Side::kRight, "b.txt");
         EXPECT_EQ(row, l.Row(Side::kLeft, "b.txt"));
         // The halves start at columns 1 and 42 and are 39 cells wide. Equal text means the new
         // entry shows the same details as the source, not just its name.
         EXPECT_EQ(l.program.Text(1, row, 39), l.program.Text(42, row, 39));
         EXPECT_TRUE(l.program.AttrRun(1, row, 39, l.state().colours.barAttr))
             << "the bar stays on the source half";
         EXPECT_EQ(l.state().right.count, 5);  // ".", "..", a, b, c
         struct stat info{};
         ASSERT_EQ(stat(s.Path(Side::kRight, "b.txt").c_str(), &info), 0);
         EXPECT_EQ(info.st_mode & 07777, 0644u);
         EXPECT_EQ(DiskSnapshot(s.Dir(Side::kRight)).find(".sidewise"), std::string::npos);
       }},
      {"copy over with YES replaces the old file", TwoFiles, true, "y",
       [](Loaded& l, Sides&) { EXPECT_EQ(Op(l, Side::kLeft, "a.txt").Copy().result, kCopyDone); },
       {kCopyOver},
       [](Loaded& l, Sides& s) {
         ExpectEqualFiles(s.Path(Side::kLeft, "a.txt"), s.Path(Side::kRight, "a.txt"));
         // Still 4: the copy takes over the entry already there and adds none.
         EXPECT_EQ(l.state().right.count, 4);
         const int row = l.Row(Side::kLeft, "a.txt");
         EXPECT_EQ(l.program.Text(1, row, 39), l.program.Text(42, row, 39));
         EXPECT_TRUE(l.program.AttrRun(1, row, 39, l.state().colours.barAttr));
       }},
      {"copy over with NO changes nothing", TwoFiles, true, "n",
       [](Loaded& l, Sides&) {
         EXPECT_EQ(Op(l, Side::kLeft, "a.txt").Copy().result, kCopyNotDone);
       },
       {kCopyOver},
       [](Loaded&, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "a.txt")), "old right a");
         // The unchanged time shows that the target was not rewritten with the same text.
         EXPECT_EQ(TimeOf(s.Path(Side::kRight, "a.txt")), kOldTime);
       }},
      {"copy over with Safety off asks nothing", TwoFiles, false, "",
       [](Loaded& l, Sides&) { EXPECT_EQ(Op(l, Side::kRight, "a.txt").Copy().result, kCopyDone); },
       {},
       [](Loaded& l, Sides& s) {
         // This copy goes from right to left and puts the file with kOldTime over the one with
         // kNewTime, without a box.
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "a.txt")), "old right a");
         EXPECT_EQ(TimeOf(s.Path(Side::kLeft, "a.txt")), kOldTime);
         EXPECT_EQ(l.state().left.count, 4);
       }},
      {"a file of 0 bytes", [](Sides& s) { s.Put(Side::kLeft, "empty", ""); }, false, "",
       [](Loaded& l, Sides&) { EXPECT_EQ(Op(l, Side::kLeft, "empty").Copy().result, kCopyDone); },
       {},
       [](Loaded&, Sides& s) {
         ExpectEqualFiles(s.Path(Side::kLeft, "empty"), s.Path(Side::kRight, "empty"));
       }},
      {"a file of one block, and one of many blocks and buffers",
       [](Sides& s) {
         s.Put(Side::kLeft, "block", Pattern(2048));
         // 788481 bytes are one more than 385 blocks of 2048, so the copy also has to handle a
         // last piece of a single byte.
         s.Put(Side::kLeft, "large", Pattern(3 * 256 * 1024 + 2049));
       },
       false, "",
       [](Loaded& l, Sides&) {
         EXPECT_EQ(Op(l, Side::kLeft, "block").Copy().result, kCopyDone);
         EXPECT_EQ(Op(l, Side::kLeft, "large").Copy().result, kCopyDone);
       },
       {},
       [](Loaded&, Sides& s) {
         ExpectEqualFiles(s.Path(Side::kLeft, "block"), s.Path(Side::kRight, "block"));
         ExpectEqualFiles(s.Path(Side::kLeft, "large"), s.Path(Side::kRight, "large"));
       }},
      {"a directory is not copied and nothing is asked",
       [](Sides& s) {
         // Both sides have the directory and Safety is on, so a question about copying over it
         // would appear among the boxes if one were asked.
         mkdir(s.Path(Side::kLeft, "sub").c_str(), 0755);
         mkdir(s.Path(Side::kRight, "sub").c_str(), 0755);
       },
       true, "\r",
       [](Loaded& l, Sides&) {
         EXPECT_EQ(Op(l, Side::kLeft, "sub").Copy().result, kCopyDirectory);
       },
       {"ERROR: CANNOT COPY A DIRECTORY"}, [](Loaded&, Sides&) {}},
      {"an empty half has nothing to copy or move", TwoFiles, true, "\r\r",
       [](Loaded& l, Sides&) {
         // c.txt is only on the right, so the left half of its row is blank. The Op is made from
         // the row, as there is no name to look up.
         const int row = l.Row(Side::kRight, "c.txt");
         EXPECT_EQ(Op(l, Side::kLeft, row).Copy().result, kCopyNotDone);
         // The move is refused with the same text as the copy, so the expected list holds that
         // message twice.
         EXPECT_EQ(Op(l, Side::kLeft, row).Move().result, kCopyNotDone);
       },
       {"ERROR: NO FILE HERE TO COPY", "ERROR: NO FILE HERE TO COPY"}, [](Loaded&, Sides&) {}},
      {"a copy into row 6 links before the first entry shown",
       [](Sides& s) {
         s.Put(Side::kLeft, " first", "x");  // sorts before "." and ".."
       },
       false, "",
       [](Loaded& l, Sides&) {
         EXPECT_EQ(l.Row(Side::kLeft, " first"), 6);
         EXPECT_EQ(Op(l, Side::kLeft, " first").Copy().result, kCopyDone);
       },
       {},
       [](Loaded& l, Sides&) {
         EXPECT_EQ(l.Row(Side::kRight, " first"), 6);
         // Slot 0's next names the first entry, so the new one had to be linked in ahead of ".".
         EXPECT_EQ(l.state().right[l.state().right[0].next].name, " first");
       }},
      {"a copy after a delete reuses the freed slot", TwoFiles, false, "",
       [](Loaded& l, Sides&) {
         Op gone(l, Side::kRight, "c.txt");
         // Noted before the delete, which can set op.slot to whatever the row shows afterwards.
         const Slot freed = gone.slot;
         gone.Delete();
         Op copy(l, Side::kLeft, "b.txt");
         copy.Copy();
         // The new entry takes the freed slot, and its deleted flag must be cleared, or the slot
         // would look free while it is linked.
         EXPECT_EQ(l.state().right[freed].name, "b.txt");
         EXPECT_FALSE(l.state().right[freed].deleted);
       },
       {}, [](Loaded&, Sides&) {}},
      {"a full side grows its table for a new entry", TwoFiles, false, "",
       [](Loaded& l, Sides&) {
         DirList& right = l.state().right;
         // Four entries leave 6 slots and none to spare, so the copy has to enlarge the table.
         // Afterwards the count is 5 and the size 7.
         right.slots.resize(static_cast<std::size_t>(right.count) + 2);
         EXPECT_EQ(Op(l, Side::kLeft, "b.txt").Copy().result, kCopyDone);
         EXPECT_EQ(right.slots.size(), static_cast<std::size_t>(right.count) + 2);
       },
       {},
       [](Loaded&, Sides& s) {
         ExpectEqualFiles(s.Path(Side::kLeft, "b.txt"), s.Path(Side::kRight, "b.txt"));
       }},
      {"copies of names that renames keep freeing always find room",
       [](Sides& s) { s.Put(Side::kRight, "a", "right a"); }, false, "b\rc\rd\r",
       [](Loaded& l, Sides&) {
         // Each round copies "a" to the left and renames it to the next name in the keys: b, c,
         // then d. That blanks the left half of the row again, so the next copy needs a new entry.
         for (int i = 0; i < 3; ++i) {
           EXPECT_EQ(Op(l, Side::kRight, "a").Copy().result, kCopyDone);
           Op(l, Side::kLeft, "a").Rename();
         }
         EXPECT_EQ(Op(l, Side::kRight, "a").Copy().result, kCopyDone);
       },
       {},
       [](Loaded& l, Sides& s) {
         for (const char* name : {"a", "b", "c", "d"}) {
           EXPECT_EQ(ReadFile(s.Path(Side::kLeft, name)), "right a") << name;
           EXPECT_NE(l.Row(Side::kLeft, name), 0) << name;
         }
         // These are ".", "..", a, b, c and d.
         EXPECT_EQ(l.state().left.count, 6);
       }},
      {"a target the row shows is asked about though its file has gone: NO", TwoFiles, true,
       "n",
       [](Loaded& l, Sides& s) {
         // Removed after Load, so the row still shows the target. The question goes by what the
         // row shows, and NO must leave the file missing.
         ASSERT_EQ(unlink(s.Path(Side::kRight, "a.txt").c_str()), 0);
         EXPECT_EQ(Op(l, Side::kLeft, "a.txt").Copy().result, kCopyNotDone);
       },
       {kCopyOver},
       [](Loaded&, Sides& s) { EXPECT_FALSE(Exists(s.Path(Side::kRight, "a.txt"))); }},
      {"a target the row shows is asked about though its file has gone: YES", TwoFiles, true,
       "y",
       [](Loaded& l, Sides& s) {
         // The same start with YES: the file is written anew, and the entry still listed for it is
         // used again.
         ASSERT_EQ(unlink(s.Path(Side::kRight, "a.txt").c_str()), 0);
         EXPECT_EQ(Op(l, Side::kLeft, "a.txt").Copy().result, kCopyDone);
       },
       {kCopyOver},
       [](Loaded& l, Sides& s) {
         ExpectEqualFiles(s.Path(Side::kLeft, "a.txt"), s.Path(Side::kRight, "a.txt"));
         EXPECT_EQ(l.state().right.count, 4) << "the entry shown takes the copy";
       }},
      {"a move by rename lists the file as the disk holds it now", TwoFiles, false, "",
       [](Loaded& l, Sides& s) {
         // The file grows to 24 bytes after it was listed, so the size and time in the left list
         // are out of date. The entry made on the right must come from the disk, not from a copy
         // of the old one.
         s.Put(Side::kLeft, "b.txt", "only left b, grown since", kLaterTime);
         const ino_t inode = InodeOf(s.Path(Side::kLeft, "b.txt"));
         EXPECT_EQ(Op(l, Side::kLeft, "b.txt").Move().result, kCopyDone);
         EXPECT_EQ(InodeOf(s.Path(Side::kRight, "b.txt")), inode) << "moved by rename";
       },
       {},
       [](Loaded& l, Sides& s) {
         FoundEntry found;
         ASSERT_EQ(l.platform.files.Lookup(s.Path(Side::kRight, "b.txt"), found), code::kOk);
         EXPECT_EQ(found.size, 24);
         const Slot slot = l.SlotAt(Side::kRight, l.Row(Side::kRight, "b.txt"));
         EXPECT_EQ(l.state().right[slot].size, found.size);
         EXPECT_EQ(l.state().right[slot].stamp, found.stamp);
       }},
      {"move within one file system renames the file", TwoFiles, false, "",
       [](Loaded& l, Sides& s) {
         // A rename keeps the inode, while a copy would be a new file with another one.
         const ino_t inode = InodeOf(s.Path(Side::kLeft, "b.txt"));
         Op op(l, Side::kLeft, "b.txt");
         const int row = op.row;
         EXPECT_EQ(op.Move().result, kCopyDone);
         EXPECT_EQ(InodeOf(s.Path(Side::kRight, "b.txt")), inode);
         // The entry has left this half, so the slot must be what a fresh lookup gives for the row
         // and not the one that was moved.
         EXPECT_EQ(op.slot, l.SlotAt(Side::kLeft, row));
         EXPECT_EQ(l.Row(Side::kRight, "b.txt"), row);
         EXPECT_EQ(l.program.Text(1, row, 39), std::string(39, ' '));
         EXPECT_TRUE(l.program.AttrRun(1, row, 39, l.state().colours.barAttr))
             << "the bar stays on the blank source half";
       },
       {},
       [](Loaded& l, Sides& s) {
         EXPECT_FALSE(Exists(s.Path(Side::kLeft, "b.txt")));
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "b.txt")), "only left b");
         EXPECT_EQ(TimeOf(s.Path(Side::kRight, "b.txt")), kNewTime);
         // b.txt leaves the 4 entries of the left side and joins the 4 of the right.
         EXPECT_EQ(l.state().left.count, 3);
         EXPECT_EQ(l.state().right.count, 5);
       }},
      {"move over with YES replaces the target and removes the source", TwoFiles, true, "y",
       [](Loaded& l, Sides&) { EXPECT_EQ(Op(l, Side::kLeft, "a.txt").Move().result, kCopyDone); },
       {kCopyOver},
       [](Loaded& l, Sides& s) {
         EXPECT_FALSE(Exists(s.Path(Side::kLeft, "a.txt")));
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "a.txt")), "left a");
         // The right count stays at 4 because the target's entry is used again, while the left
         // loses its source and falls to 3.
         EXPECT_EQ(l.state().right.count, 4);
         EXPECT_EQ(l.state().left.count, 3);
       }},
      {"a read-only source is copied, and a move of it keeps both",
       [](Sides& s) { s.Put(Side::kLeft, "ro", "read only", kOldTime, 0444); }, false, "\r",
       [](Loaded& l, Sides&) { EXPECT_EQ(Op(l, Side::kLeft, "ro").Move().result, kCopyDone); },
       {"ERROR: FILE ACCESS DENIED"},
       [](Loaded& l, Sides& s) {
         ExpectEqualFiles(s.Path(Side::kLeft, "ro"), s.Path(Side::kRight, "ro"));
         struct stat info{};
         ASSERT_EQ(stat(s.Path(Side::kRight, "ro").c_str(), &info), 0);
         // The read-only mode goes over to the copy.
         EXPECT_EQ(info.st_mode & 07777, 0444u);
         EXPECT_NE(l.Row(Side::kLeft, "ro"), 0) << "the source entry stays";
       }},
      {"a read-only target with Safety off is refused and stays, even for root",
       [](Sides& s) {
         s.Put(Side::kLeft, "t", "new");
         // Root is not held back by mode bits, so the refusal has to come from the program's own
         // check and not from the system.
         s.Put(Side::kRight, "t", "read-only old", kOldTime, 0444);
       },
       false, "\r",
       [](Loaded& l, Sides&) { EXPECT_EQ(Op(l, Side::kLeft, "t").Copy().result, kCopyNotDone); },
       {"ERROR: FILE ACCESS DENIED"},
       [](Loaded&, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "t")), "read-only old");
         EXPECT_EQ(TimeOf(s.Path(Side::kRight, "t")), kOldTime);
       }},
      {"the copy never gets set-user-ID or set-group-ID",
       [](Sides& s) { s.Put(Side::kLeft, "tool", "#!", kOldTime, 06755); }, false, "",
       [](Loaded& l, Sides&) { EXPECT_EQ(Op(l, Side::kLeft, "tool").Copy().result, kCopyDone); },
       {},
       [](Loaded&, Sides& s) {
         struct stat info{};
         ASSERT_EQ(stat(s.Path(Side::kRight, "tool").c_str(), &info), 0);
         // The mask can be read only by setting it, so 0 goes in and the old value straight back.
         const mode_t mask = umask(0);
         umask(mask);
         // Of 06755 the two leading bits are dropped and the mask applies to the rest: a mask of
         // 022 leaves 0755, one of 077 leaves 0700.
         EXPECT_EQ(info.st_mode & 07777, 0755u & ~mask);
       }},
  };
  return cases;
}

TEST(EntryOperations, CopyAndMoveFollowTheirPaths) {
  for (const PathCase& c : CopyAndMoveCases()) RunCase(c);
}

TEST(EntryOperations, MoveAcrossFileSystemsCopiesThenDeletes) {
  struct stat shm{};
  // A rename from one file system to another fails, which forces the copy and delete. Without this
  // directory the test is skipped, as there is no second place to move to.
  if (stat("/dev/shm", &shm) != 0) GTEST_SKIP() << "no /dev/shm";
  RunCase({"move across file systems", TwoFiles, false, "",
           [](Loaded& l, Sides&) {
             EXPECT_EQ(Op(l, Side::kLeft, "b.txt").Move().result, kCopyDone);
           },
           {},
           [](Loaded& l, Sides& s) {
             EXPECT_FALSE(Exists(s.Path(Side::kLeft, "b.txt")));
             EXPECT_EQ(ReadFile(s.Path(Side::kRight, "b.txt")), "only left b");
             // The move was a copy here, so the time had to be set on the new file.
             EXPECT_EQ(TimeOf(s.Path(Side::kRight, "b.txt")), kNewTime);
             EXPECT_EQ(l.state().left.count, 3);
             EXPECT_EQ(DiskSnapshot(s.Dir(Side::kRight)).find(".sidewise"), std::string::npos);
           }},
          "/dev/shm");
}

// Fills the left side with 21 entries: the sixteen files fa to fp, two directories, one link, "."
// and "..". The rename that scrolls needs a list longer than the page.
void ManyFiles(Sides& s) {
  for (char c = 'a'; c <= 'p'; ++c) s.Put(Side::kLeft, std::string("f") + c, std::string(1, c));
  mkdir(s.Path(Side::kLeft, "dempty").c_str(), 0755);
  mkdir(s.Path(Side::kLeft, "dfull").c_str(), 0755);
  s.Put(Side::kLeft, "dfull/inside", "kept");
  mkdir(s.Path(Side::kRight, "target").c_str(), 0755);
  // The link points to a directory on the other side, so a delete that followed it would touch
  // "target".
  symlink(s.Path(Side::kRight, "target").c_str(), s.Path(Side::kLeft, "dirlink").c_str());
  s.Put(Side::kRight, "fa", "right fa");
}

// Directories with more bits than the directory bit: hidden (0x12) and
// without write permission (0x11), both empty, and a file of the hidden one's
// name on the other side.
void MarkedDirectories(Sides& s) {
  mkdir(s.Path(Side::kLeft, ".cache").c_str(), 0755);
  // Mode 0555 takes away write permission inside this directory. Removing it needs that permission
  // on its parent, so the delete can still succeed.
  mkdir(s.Path(Side::kLeft, "kept").c_str(), 0555);
  s.Put(Side::kRight, ".cache", "a file");
}

const std::vector<PathCase>& DeleteAndRenameCases() {
  static const std::vector<PathCase> cases = {
      {"delete of a file alone on its row closes the row", ManyFiles, false, "",
       [](Loaded& l, Sides&) {
         Op op(l, Side::kLeft, "dirlink");
         const int row = op.row;
         op.Delete();
         // The row closed, so the slot must belong to the entry that moved up into it.
         EXPECT_EQ(op.slot, l.SlotAt(Side::kLeft, row));
       },
       {},
       [](Loaded& l, Sides& s) {
         EXPECT_FALSE(Exists(s.Path(Side::kLeft, "dirlink")));
         EXPECT_TRUE(Exists(s.Path(Side::kRight, "target"))) << "the link alone goes";
         EXPECT_EQ(l.Row(Side::kLeft, "dirlink"), 0);
       }},
      {"delete of one half of a pair leaves the other", ManyFiles, false, "",
       [](Loaded& l, Sides&) { Op(l, Side::kLeft, "fa").Delete(); },
       {},
       [](Loaded& l, Sides& s) {
         EXPECT_FALSE(Exists(s.Path(Side::kLeft, "fa")));
         // The row stays because the right half still has its entry; only the left half goes
         // blank.
         const int row = l.Row(Side::kRight, "fa");
         EXPECT_NE(row, 0);
         EXPECT_EQ(l.program.Text(1, row, 39), std::string(39, ' '));
         EXPECT_TRUE(l.program.AttrRun(1, row, 39, l.state().colours.barAttr))
             << "the bar stays on the blank half";
         // One fewer than the 21 that ManyFiles sets up.
         EXPECT_EQ(l.state().left.count, 20);
       }},
      {"delete of an empty directory, refusal of a full one", ManyFiles, false, "\r",
       [](Loaded& l, Sides&) {
         Op(l, Side::kLeft, "dempty").Delete();
         // The single Return in the keys closes this refusal's box; the delete before it must need
         // no key.
         Op(l, Side::kLeft, "dfull").Delete();
       },
       {"ERROR: DIRECTORY NOT EMPTY"},
       [](Loaded& l, Sides& s) {
         EXPECT_FALSE(Exists(s.Path(Side::kLeft, "dempty")));
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "dfull/inside")), "kept");
         EXPECT_NE(l.Row(Side::kLeft, "dfull"), 0);
       }},
      {"directories go by their bit: copy and move refused, delete removes them",
       MarkedDirectories, true, "\r\r",
       [](Loaded& l, Sides&) {
         // Makes sure the listed attributes carry a second bit beside the directory bit. A command
         // that compared the whole attribute with 0x10 would take these entries for files.
         ASSERT_EQ(l.state().left[Op(l, Side::kLeft, ".cache").slot].attr, 0x12);
         ASSERT_EQ(l.state().left[Op(l, Side::kLeft, "kept").slot].attr, 0x11);
         EXPECT_EQ(Op(l, Side::kLeft, ".cache").Copy().result, kCopyDirectory);
         EXPECT_EQ(Op(l, Side::kLeft, "kept").Move().result, kCopyDirectory);
         // The deletes come last, since the refused copy and move need the entries still listed
         // and must have left them alone.
         Op(l, Side::kLeft, ".cache").Delete();
         Op(l, Side::kLeft, "kept").Delete();
       },
       // Nothing is asked, though Safety is on and the other side has the name.
       {"ERROR: CANNOT COPY A DIRECTORY", "ERROR: CANNOT COPY A DIRECTORY"},
       [](Loaded& l, Sides& s) {
         EXPECT_FALSE(Exists(s.Path(Side::kLeft, ".cache")));
         EXPECT_FALSE(Exists(s.Path(Side::kLeft, "kept")));
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, ".cache")), "a file");
         EXPECT_EQ(l.Row(Side::kLeft, "kept"), 0);
         // Only "." and ".." are left.
         EXPECT_EQ(l.state().left.count, 2);
       }},
      {"a copy onto a directory of the name is refused before anything is asked",
       [](Sides& s) {
         s.Put(Side::kLeft, "aim", "a file");
         mkdir(s.Path(Side::kRight, "aim").c_str(), 0755);
       },
       true, "\r\r",
       [](Loaded& l, Sides&) {
         // Safety is on, so a question asked before the target's kind was looked at would appear
         // ahead of the error. Both commands must stop at the same message.
         EXPECT_EQ(Op(l, Side::kLeft, "aim").Copy().result, kCopyNotDone);
         EXPECT_EQ(Op(l, Side::kLeft, "aim").Move().result, kCopyNotDone);
       },
       {"ERROR: TARGET IS A DIRECTORY", "ERROR: TARGET IS A DIRECTORY"},
       [](Loaded&, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "aim")), "a file");
         EXPECT_TRUE(std::filesystem::is_directory(s.Path(Side::kRight, "aim")));
       }},
      {"\".\" and \"..\" are refused", ManyFiles, false, "\r\r",
       [](Loaded& l, Sides&) {
         Op(l, Side::kLeft, ".").Delete();
         Op(l, Side::kLeft, "..").Delete();
       },
       // The parent holds this directory, if nothing else.
       {"ERROR: CANNOT REMOVE CURRENT DIRECTORY", "ERROR: DIRECTORY NOT EMPTY"},
       [](Loaded&, Sides& s) { EXPECT_TRUE(Exists(s.Dir(Side::kLeft))); }},
      {"rename to a free name moves the entry to its place, the bar with it", ManyFiles, false,
       "fz\r",
       [](Loaded& l, Sides&) {
         Op op(l, Side::kLeft, "fb");
         const int row = op.row;
         const Slot renamed = op.slot;
         op.Rename();
         // The entry keeps its slot through a rename; only its place in the list's links, and with
         // it the row, changes.
         EXPECT_EQ(op.slot, renamed);
         EXPECT_EQ(op.row, l.Row(Side::kLeft, "fz"));
         EXPECT_NE(op.row, row);
         EXPECT_EQ(op.slot, l.SlotAt(Side::kLeft, op.row));
         EXPECT_TRUE(l.program.AttrRun(1, op.row, 39, l.state().colours.barAttr));
         // The old row must lose the bar, or two rows would look selected.
         EXPECT_FALSE(l.program.AttrRun(1, row, 39, l.state().colours.barAttr));
       },
       {},
       [](Loaded& l, Sides& s) {
         EXPECT_FALSE(Exists(s.Path(Side::kLeft, "fb")));
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "fz")), "b");
         EXPECT_EQ(l.state().left.count, 21);
       }},
      {"rename to a name that sorts off the page scrolls to it, the bar with it", ManyFiles,
       false, "zz\r",
       [](Loaded& l, Sides&) {
         Op op(l, Side::kLeft, "fc");
         op.Rename();
         // "zz" sorts after the other names on both sides, so the page moves just far enough to
         // bring it into the last list row.
         EXPECT_EQ(op.row, kLastListRow);
         EXPECT_EQ(l.SlotAt(Side::kLeft, op.row), op.slot);
         EXPECT_TRUE(l.program.AttrRun(1, op.row, 39, l.state().colours.barAttr));
       },
       {},
       [](Loaded& l, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "zz")), "c");
         EXPECT_EQ(l.Row(Side::kLeft, "zz"), kLastListRow);
         EXPECT_EQ(l.Row(Side::kLeft, "fc"), 0);
       }},
      {"rename to a taken name or out of the directory is refused", ManyFiles, false,
       "fe\r\r../x\r\r",
       [](Loaded& l, Sides&) {
         // Each call reads a name ended by Return and then one more Return that closes the error
         // box: first "fe", which is taken, then "../x".
         Op(l, Side::kLeft, "fd").Rename();
         Op(l, Side::kLeft, "fd").Rename();
       },
       {"ERROR: FILE ACCESS DENIED", "ERROR: NOT A VALID FILE NAME"},
       [](Loaded&, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "fd")), "d");
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "fe")), "e");
         // This is where "../x" would have put the file.
         EXPECT_FALSE(Exists(s.Root() + "/x"));
       }},
      {"an empty, blank or special name is refused, Esc changes nothing", ManyFiles, false,
       "\r\r   \r\r..\r\rab\x1b",
       [](Loaded& l, Sides&) {
         const std::string before = ProgramSnapshot(l.program);
         // The four calls read an empty name, three blanks, ".." and then "ab" given up with Esc.
         // The first three each need a second Return for the error box, the last needs none.
         for (int i = 0; i < 4; ++i) Op(l, Side::kLeft, "fd").Rename();
         EXPECT_EQ(ProgramSnapshot(l.program), before);
       },
       {"ERROR: NOT A VALID FILE NAME", "ERROR: NOT A VALID FILE NAME",
        "ERROR: NOT A VALID FILE NAME"},
       [](Loaded&, Sides& s) { EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "fd")), "d"); }},
  };
  return cases;
}

TEST(EntryOperations, DeleteAndRenameFollowTheirPaths) {
  for (const PathCase& c : DeleteAndRenameCases()) RunCase(c);
}

// The empty-row refusals come after the Safety questions, through the keys.
TEST(EntryOperations, EmptyRowIsRefusedAfterTheQuestion) {
  Sides sides;
  TwoFiles(sides);
  Loaded l;
  sides.Load(l.program);
  // c.txt is only on the right, so on this row the bar, which is on the left, stands on a blank
  // half.
  const int row = l.Row(Side::kRight, "c.txt");
  l.program.keyboard.Extended(scan::kF5);
  for (int r = kFirstListRow; r < row; ++r) l.program.keyboard.Extended(scan::kDown);
  // Each command letter is followed by y for its question and Return for its error box. The Esc at
  // the end leaves the main loop, which would otherwise go on asking for keys.
  l.program.keyboard.Type("Dy\rRy\rCy\rMy\r\x1b");
  MainLoop(l.state(), l.platform);
  EXPECT_EQ(l.watcher.dialogs,
            (std::vector<std::string>{"WARNING: DELETE FILE?", "ERROR: NO FILE HERE TO DELETE",
                                "WARNING: RENAME FILE?", "ERROR: NO FILE HERE TO RENAME",
                                "WARNING: COPY FILE?", "ERROR: NO FILE HERE TO COPY",
                                "WARNING: MOVE FILE?", "ERROR: NO FILE HERE TO COPY"}));
  // The first and last places found are the same only if the name occurs no more than once, so no
  // second c.txt was made.
  EXPECT_EQ(sides.Disk().find("c.txt"), sides.Disk().rfind("c.txt"));
}

// The "." row showed the date its directory had when the side was read, though
// the command had just changed the directory.
TEST(EntryOperations, TheDotRowsDateFollowsTheDirectoryTheCommandChanged) {
  struct Case {
    const char* what;
    std::function<void(Loaded&)> act;
    std::string keys;
    bool leftChanges;
    bool rightChanges;
  };
  const Case cases[] = {
      {"a copy changes the target's directory", [](Loaded& l) { Op(l, Side::kLeft, "f").Copy(); },
       "", false, true},
      {"a move changes both", [](Loaded& l) { Op(l, Side::kLeft, "f").Move(); }, "", true, true},
      {"a delete changes its own", [](Loaded& l) { Op(l, Side::kLeft, "f").Delete(); }, "", true,
       false},
      {"a rename changes its own", [](Loaded& l) { Op(l, Side::kLeft, "f").Rename(); }, "h\r",
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sides sides;
    sides.Put(Side::kLeft, "f", "f");
    sides.Put(Side::kRight, "g", "g");
    // Set after the files are put in, because creating them changes the directory's time, and
    // before Load, so that the "." rows start with the old date.
    for (const Side side : {Side::kLeft, Side::kRight}) SetTime(sides.Dir(side), kOldTime);
    Loaded l;
    sides.Load(l.program);
    // Both sides list ".", so they share this row and one lookup serves both.
    const int dotRow = l.Row(Side::kLeft, ".");
    ASSERT_NE(dotRow, 0);
    const std::string before[] = {l.program.Text(1, dotRow, 39), l.program.Text(42, dotRow, 39)};
    l.program.keyboard.Type(c.keys);
    c.act(l);
    EXPECT_TRUE(l.watcher.dialogs.empty()) << l.watcher.dialogs.front();
    for (const Side side : {Side::kLeft, Side::kRight}) {
      SCOPED_TRACE(side == Side::kLeft ? "left" : "right");
      const bool changes = side == Side::kLeft ? c.leftChanges : c.rightChanges;
      const DirList& list = l.state().List(side);
      const DirEntry& dot = list[l.SlotAt(side, dotRow)];
      ASSERT_EQ(dot.name, ".");
      EXPECT_EQ(dot.stamp, TimeOf(sides.Dir(side)).seconds);
      // The side a command leaves alone must still have the old time, so a refresh cannot pass by
      // showing a new date everywhere.
      EXPECT_EQ(dot.stamp != kOldTime.seconds, changes);
      const int column = side == Side::kLeft ? 1 : 42;
      // The text on screen must change exactly when the entry does, which shows that the row was
      // drawn again and not only updated in the list.
      EXPECT_EQ(l.program.Text(column, dotRow, 39) != before[side == Side::kLeft ? 0 : 1], changes)
          << l.program.Row(dotRow);
    }
  }
}

}  // namespace
}  // namespace sidewise::testing
