// A copy or move whose target is its own source under another name, and
// operations on a listing that the disk no longer matches.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "fileops/entry_operations.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

// Runs the copy, move, delete and rename commands with scripted keys, then compares the dialogs
// shown, the two lists, the drawn rows and the real directories. The identity test crosses each
// Alias with each Action and expects one refusal and no change at all. The stale test walks a
// table of cases: a side is loaded, the disk is changed behind the listing, and one command runs.
// The order matters in both: files are put first, then loaded, and keys are queued before the
// command that reads them.
enum class Alias { kHardLink, kTargetLinksToSource, kSourceLinksToTarget };
enum class Action { kCopyToUnlisted, kCopyOverSafetyOn, kCopyOverSafetyOff, kMove };

const char* AliasName(Alias alias) {
  switch (alias) {
    case Alias::kHardLink: return "hard link";
    case Alias::kTargetLinksToSource: return "target is a symbolic link to the source";
    case Alias::kSourceLinksToTarget: return "source is a symbolic link to the target";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler that
  // warns about unhandled enumerators can point out a new one.
  return "";
}

const char* ActionName(Action action) {
  switch (action) {
    case Action::kCopyToUnlisted: return "copy onto a name that appeared after reading";
    case Action::kCopyOverSafetyOn: return "copy over, Safety on";
    case Action::kCopyOverSafetyOff: return "copy over, Safety off";
    case Action::kMove: return "move";
  }
  return "";
}

// Gives the source file a second name on the right side.
void MakeAlias(Sides& s, Alias alias) {
  const std::string left = s.Path(Side::kLeft, "same");
  const std::string right = s.Path(Side::kRight, "same");
  switch (alias) {
    case Alias::kHardLink: ASSERT_EQ(link(left.c_str(), right.c_str()), 0); break;
    case Alias::kTargetLinksToSource: ASSERT_EQ(symlink(left.c_str(), right.c_str()), 0); break;
    case Alias::kSourceLinksToTarget:
      // The left name must be freed first, since symlink fails on a path that exists. The data
      // then lives under the right name and the left name only points to it.
      ASSERT_EQ(rename(left.c_str(), right.c_str()), 0);
      ASSERT_EQ(symlink(right.c_str(), left.c_str()), 0);
      break;
  }
}

TEST(EntryIdentity, TargetThatIsTheSourceIsRefusedAndNothingChanges) {
  for (const Alias alias : {Alias::kHardLink, Alias::kTargetLinksToSource,
                            Alias::kSourceLinksToTarget}) {
    for (const Action action : {Action::kCopyToUnlisted, Action::kCopyOverSafetyOn,
                                Action::kCopyOverSafetyOff, Action::kMove}) {
      SCOPED_TRACE(std::string(AliasName(alias)) + ", " + ActionName(action));
      Sides sides;
      sides.Put(Side::kLeft, "same", Pattern(5000));
      sides.Put(Side::kLeft, "other", "x");
      // For kCopyToUnlisted the alias is made after Load, so the right list has no "same" and only
      // the disk can reveal the clash. In the other actions the alias is already listed.
      const bool listed = action != Action::kCopyToUnlisted;
      if (listed) MakeAlias(sides, alias);
      Loaded l;
      sides.Load(l.program);
      if (!listed) MakeAlias(sides, alias);
      // Safety is off for kCopyOverSafetyOff alone, so the move and the unlisted copy run with it
      // on. No copy-over question is expected either way: the refusal is the only dialog.
      l.state().safety = action != Action::kCopyOverSafetyOff;
      l.program.keyboard.Type("\r");
      // Both snapshots are taken after the alias is made and the sides are loaded, so a difference
      // later can come only from the command.
      const std::string disk = sides.Disk();
      const std::string program = ProgramSnapshot(l.program);

      const int row = l.Row(Side::kLeft, "same");
      Slot slot = l.SlotAt(Side::kLeft, row);
      const std::uint16_t result = action == Action::kMove
                                       ? MoveCommand(l.state(), l.platform, slot, row, Side::kLeft)
                                       : CopyCommand(l.state(), l.platform, slot, row, Side::kLeft);
      EXPECT_EQ(result, kCopyNotDone);
      EXPECT_EQ(l.watcher.dialogs,
                std::vector<std::string>{"ERROR: SOURCE AND TARGET ARE ONE FILE"});
      EXPECT_EQ(sides.Disk(), disk);
      EXPECT_EQ(ProgramSnapshot(l.program), program);
      // Reads through the source name, which in the kSourceLinksToTarget case follows the link. A
      // copy that opened its target for writing first would have emptied these 5000 bytes before
      // reading them.
      EXPECT_EQ(ReadFile(sides.Path(Side::kLeft, "same")), Pattern(5000));
    }
  }
}

// One operation on a listing made stale before it runs.
struct StaleCase {
  const char* title;
  std::function<void(Sides&)> change;  // what happens on disk after reading
  bool safety;
  // Queued before the command and expected to be used up. In the rename cases "h\r" enters a new
  // name, and a second "\r" answers the error dialog that follows.
  std::string keys;
  std::function<void(Loaded&)> act;
  // The exact texts in the order shown. An empty list means that the command must finish without a
  // dialog.
  std::vector<std::string> dialogs;
  std::function<void(Loaded&, Sides&)> check;
};

// Runs the command picked by the first letter of what: C copies, M moves, D deletes, R renames,
// and any other letter does nothing. Return values are dropped, because the cases judge the
// dialogs, lists and disk instead.
void Act(Loaded& l, const char* what, Side side, const std::string& name) {
  int row = l.Row(side, name);
  // Row 0 means that the name is not listed. A failed ASSERT leaves only this helper, so the
  // calling test still goes on to its own checks.
  ASSERT_NE(row, 0) << name;
  Slot slot = l.SlotAt(side, row);
  switch (what[0]) {
    case 'C': (void)CopyCommand(l.state(), l.platform, slot, row, side); break;
    case 'M': (void)MoveCommand(l.state(), l.platform, slot, row, side); break;
    case 'D': DeleteCommand(l.state(), l.platform, slot, row, side); break;
    case 'R': RenameCommand(l.state(), l.platform, slot, row, side); break;
    default: break;
  }
}

void Appears(Sides& s) { s.Put(Side::kRight, "f", "appeared", kNewTime); }
void Vanishes(Sides& s) { ASSERT_EQ(unlink(s.Path(Side::kLeft, "f").c_str()), 0); }
void Replaced(Sides& s) {
  // Unlinking first makes Put create a new file instead of writing into the listed one. The size
  // goes from 6 bytes to 20, which the checks below use to tell old data from new.
  ASSERT_EQ(unlink(s.Path(Side::kLeft, "f").c_str()), 0);
  s.Put(Side::kLeft, "f", "a longer replacement", kNewTime);
}

TEST(StaleListing, OperationsActOnTheDiskAsItIsNow) {
  const std::vector<StaleCase> cases = {
      {"a target that appeared is asked about, NO keeps it", Appears, true, "n",
       [](Loaded& l) { Act(l, "C", Side::kLeft, "f"); },
       {"WARNING: COPY OVER FILE ?"},
       [](Loaded& l, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "f")), "appeared");
         // After NO the file is on the disk but still missing from the right list: declining does
         // not bring the listing up to date.
         EXPECT_EQ(l.Row(Side::kRight, "f"), 0);
       }},
      {"a target that appeared, YES: replaced and listed once", Appears, true, "y",
       [](Loaded& l) { Act(l, "C", Side::kLeft, "f"); },
       {"WARNING: COPY OVER FILE ?"},
       [](Loaded& l, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "f")), "listed");
         EXPECT_EQ(l.Row(Side::kRight, "f"), l.Row(Side::kLeft, "f"));
         // A side without "f" counts 2, as the vanished cases show, so 3 means that the replaced
         // target was listed exactly once.
         EXPECT_EQ(l.state().right.count, 3);
       }},
      {"a target that appeared, move with YES", Appears, true, "y",
       [](Loaded& l) { Act(l, "M", Side::kLeft, "f"); },
       {"WARNING: COPY OVER FILE ?"},
       [](Loaded& l, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "f")), "listed");
         EXPECT_EQ(DiskSnapshot(s.Dir(Side::kLeft)).find("f "), std::string::npos);
         EXPECT_EQ(l.state().right.count, 3);
         EXPECT_EQ(l.state().left.count, 2);
       }},
      {"a rename onto a name that appeared is refused",
       [](Sides& s) { s.Put(Side::kLeft, "g", "appeared"); }, false, "g\r\r",
       [](Loaded& l) { Act(l, "R", Side::kLeft, "f"); },
       {"ERROR: FILE ACCESS DENIED"},
       [](Loaded&, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "g")), "appeared");
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "f")), "listed");
       }},
      // A file that has gone leaves the list, and the counts follow.
      {"a vanished source: copy", Vanishes, false, "\r",
       [](Loaded& l) { Act(l, "C", Side::kLeft, "f"); }, {"ERROR: FILE NOT FOUND"},
       [](Loaded& l, Sides&) {
         EXPECT_EQ(l.state().right.count, 2);
         EXPECT_EQ(l.Row(Side::kLeft, "f"), 0);
         EXPECT_EQ(l.state().left.count, 2);
       }},
      {"a vanished source: move", Vanishes, false, "\r",
       [](Loaded& l) { Act(l, "M", Side::kLeft, "f"); }, {"ERROR: FILE NOT FOUND"},
       [](Loaded& l, Sides&) {
         EXPECT_EQ(l.Row(Side::kLeft, "f"), 0);
         EXPECT_EQ(l.state().left.count, 2);
       }},
      {"a vanished source: delete", Vanishes, false, "\r",
       [](Loaded& l) { Act(l, "D", Side::kLeft, "f"); }, {"ERROR: FILE NOT FOUND"},
       [](Loaded& l, Sides&) {
         EXPECT_EQ(l.Row(Side::kLeft, "f"), 0);
         EXPECT_EQ(l.state().left.count, 2);
         // "f" was the only entry with bytes in the total, so its 6 bytes must be taken off when
         // it leaves the list.
         EXPECT_EQ(l.state().left.bytesUsed, 0);
       }},
      {"a vanished source: rename", Vanishes, false, "h\r\r",
       [](Loaded& l) { Act(l, "R", Side::kLeft, "f"); }, {"ERROR: FILE NOT FOUND"},
       [](Loaded& l, Sides& s) {
         // Unlike copy, move and delete on a vanished file, the failed rename keeps the entry in
         // the list.
         EXPECT_NE(l.Row(Side::kLeft, "f"), 0);
         EXPECT_EQ(DiskSnapshot(s.Dir(Side::kLeft)).find("h "), std::string::npos);
       }},
      {"a replaced source: copy takes what is there and lists it", Replaced, false, "",
       [](Loaded& l) { Act(l, "C", Side::kLeft, "f"); }, {},
       [](Loaded& l, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "f")), "a longer replacement");
         EXPECT_EQ(TimeOf(s.Path(Side::kRight, "f")), kNewTime);
         const int row = l.Row(Side::kLeft, "f");
         // Compares the 39 characters of the left half with those of the right half on the same
         // row. They match only if the source entry was refreshed and redrawn too, not just the
         // target added.
         EXPECT_EQ(l.program.Text(1, row, 39), l.program.Text(42, row, 39));
         EXPECT_EQ(l.state().right[l.SlotAt(Side::kRight, row)].size, 20);
       }},
      {"a replaced source: move", Replaced, false, "",
       [](Loaded& l) { Act(l, "M", Side::kLeft, "f"); }, {},
       [](Loaded& l, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kRight, "f")), "a longer replacement");
         EXPECT_EQ(l.Row(Side::kLeft, "f"), 0);
       }},
      {"a replaced source: delete deletes nothing and shows the file there", Replaced, false, "\r",
       [](Loaded& l) { Act(l, "D", Side::kLeft, "f"); }, {"ERROR: FILE CHANGED SINCE LISTED"},
       [](Loaded& l, Sides& s) {
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "f")), "a longer replacement");
         const int row = l.Row(Side::kLeft, "f");
         ASSERT_NE(row, 0);
         EXPECT_EQ(l.state().left[l.SlotAt(Side::kLeft, row)].size, 20);
         // The refresh has to replace the old 6 bytes in the total with 20, not add to them, which
         // would give 26.
         EXPECT_EQ(l.state().left.bytesUsed, 20);
         EXPECT_EQ(l.program.Text(32, row, 8), "      20");
         EXPECT_TRUE(l.program.AttrRun(1, row, 39, l.state().colours.barAttr));
       }},
      {"a replaced source: rename", Replaced, false, "h\r",
       [](Loaded& l) { Act(l, "R", Side::kLeft, "f"); }, {},
       [](Loaded& l, Sides& s) {
         // A rename goes ahead on a replaced file, where a delete refuses.
         EXPECT_EQ(ReadFile(s.Path(Side::kLeft, "h")), "a longer replacement");
         EXPECT_NE(l.Row(Side::kLeft, "h"), 0);
       }},
  };
  for (const StaleCase& c : cases) {
    SCOPED_TRACE(c.title);
    Sides sides;
    sides.Put(Side::kLeft, "f", "listed");
    Loaded l;
    sides.Load(l.program);
    // Comes after Load, which is what makes the listing stale. Before it, the lists would simply
    // show the changed disk.
    c.change(sides);
    l.state().safety = c.safety;
    l.program.keyboard.Type(c.keys);
    c.act(l);
    EXPECT_EQ(l.watcher.dialogs, c.dialogs);
    // A leftover key means that the command asked for less input than the case expects, even if
    // its dialogs match.
    EXPECT_TRUE(l.program.keyboard.Empty()) << "keys left unread";
    ExpectListConsistent(l.state().left);
    ExpectListConsistent(l.state().right);
    ExpectViewConsistentButColours(l.program);
    c.check(l, sides);
  }
}

}  // namespace
}  // namespace sidewise::testing
