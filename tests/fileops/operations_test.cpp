// The file operations called as they are: each acts on real directories and
// the two lists, asks nothing and draws nothing, and says in its outcome what
// it did. No keys are scripted and no screen is read.

#include "fileops/entry_operations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dirmodel/marks.h"
#include "tests/fakes/list_checks.h"
#include "tests/fileops/sides_fixture.h"

namespace sidewise::testing {
namespace {

// The live entry of that name, 0 when the list has none.
Slot Named(const DirList& list, const std::string& name) {
  // Slot 0 is the head of the linked list, not an entry, so the walk starts at its next link and
  // RealForward ends it. That is also why 0 can stand for "not found".
  for (Slot s = list[0].next; RealForward(list, s); s = list[s].next) {
    if (list[s].name == name) return s;
  }
  return 0;
}

// The last live entry: a new name that sorts last is linked after it.
Slot Last(const DirList& list) {
  // Stays 0 for a list without live entries, so that a new entry is then linked right after the
  // head.
  Slot last = 0;
  for (Slot s = list[0].next; RealForward(list, s); s = list[s].next) last = s;
  return last;
}

// Two real directories read into the lists; "a.txt" on the left.
struct Operations {
  Operations() {
    // These 8 bytes are the size that later checks expect for the entry and its copies.
    sides.Put(Side::kLeft, "a.txt", "new text");
    Reload();
  }
  // Reads both directories again. Files put or removed since the last call are unknown to the
  // lists until then, which some tests use on purpose to get a stale entry. Look slots up again
  // afterwards.
  void Reload() { sides.Load(program); }
  DirList& left() { return program.state.left; }
  DirList& right() { return program.state.right; }
  Files& files() { return program.files; }

  // A copy or move of "a.txt" from the left, the right's "a.txt" on its row.
  TransferRequest Request(ExistingTarget policy = ExistingTarget::kReplace) {
    TransferRequest request;
    request.side = Side::kLeft;
    request.slot = Named(left(), "a.txt");
    // 0 when the right list has no "a.txt", which makes the request one for a new entry.
    request.shownTarget = Named(right(), "a.txt");
    // Fits only a name that sorts after everything on the right. A request that adds a name in the
    // middle must set linkAfter itself, or the list loses its order.
    request.linkAfter = Last(right());
    request.policy = policy;
    return request;
  }
  void ExpectListsConsistent() {
    ExpectListConsistent(left());
    ExpectListConsistent(right());
  }

  // Members are destroyed in reverse order, so program goes before the sides its lists were read
  // from.
  Sides sides;
  TestProgram program;
};

TEST(CopyEntry, AddsTheCopyToTheOtherListAndDisk) {
  Operations op;
  const int before = op.right().count;
  const Outcome outcome = CopyEntry(op.files(), op.left(), op.right(), op.Request());
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.message, code::kOk);
  ASSERT_TRUE(outcome.added);
  EXPECT_EQ(outcome.added->side, Side::kRight);
  // The outcome must name the slot that is really linked into the right list, since callers use it
  // to find the new entry.
  EXPECT_EQ(outcome.added->slot, Named(op.right(), "a.txt"));
  EXPECT_FALSE(outcome.replaced || outcome.removed || outcome.renamed);
  EXPECT_EQ(op.right().count, before + 1);
  EXPECT_EQ(op.right()[outcome.added->slot].size, 8);
  EXPECT_EQ(ReadFile(op.sides.Path(Side::kRight, "a.txt")), "new text");
  op.ExpectListsConsistent();
}

TEST(CopyEntry, ATakenTargetIsReplacedSkippedOrAskedAboutByThePolicy) {
  struct Case {
    const char* title;
    ExistingTarget policy;
    bool answer;  // what the question answers, for kAsk
    int asked;
    bool replaced;
  };
  // In the first two rows the answer is the opposite of the result: replace goes ahead despite a
  // "no", and skip holds despite a "yes". Together with asked being 0, this shows that the
  // question is consulted under kAsk alone.
  const Case cases[] = {
      {"replace", ExistingTarget::kReplace, false, 0, true},
      {"skip", ExistingTarget::kSkip, true, 0, false},
      {"ask, yes", ExistingTarget::kAsk, true, 1, true},
      {"ask, no", ExistingTarget::kAsk, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Operations op;
    op.sides.Put(Side::kRight, "a.txt", "old");
    op.Reload();
    TransferRequest request = op.Request(c.policy);
    int asked = 0;
    // Set under every policy, so a call that should not happen is counted rather than missed.
    request.askReplace = [&](const FileIdentity&, const FileIdentity&) {
      ++asked;
      return c.answer;
    };
    const Slot target = request.shownTarget;
    const int count = op.right().count;
    const Outcome outcome = CopyEntry(op.files(), op.left(), op.right(), request);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(outcome.done, c.replaced);
    EXPECT_EQ(outcome.message, code::kOk) << "a target left alone is no fault";
    EXPECT_EQ(outcome.replaced.has_value(), c.replaced);
    if (outcome.replaced) {
      // Replacing keeps the entry in its slot and updates it there, so the count stays the same
      // and the size goes from 3 to 8.
      EXPECT_EQ(outcome.replaced->slot, target);
    }
    EXPECT_FALSE(outcome.added);
    EXPECT_EQ(op.right().count, count);
    EXPECT_EQ(op.right()[target].size, c.replaced ? 8 : 3);
    EXPECT_EQ(ReadFile(op.sides.Path(Side::kRight, "a.txt")), c.replaced ? "new text" : "old");
    op.ExpectListsConsistent();
  }
}

TEST(CopyEntry, AStopFromTheProgressHookLeavesTheDiskAndTheListsAsTheyWere) {
  Operations op;
  op.sides.Put(Side::kRight, "a.txt", "old");
  op.Reload();
  const std::string disk = op.sides.Disk();
  TransferRequest request = op.Request();
  // Returning false asks the copy to stop, here at the first report. An empty or very small file
  // might give a different number of reports, but the result checked is the same stop.
  request.progress = [](std::int64_t, std::int64_t) { return false; };
  const Outcome outcome = CopyEntry(op.files(), op.left(), op.right(), request);
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(outcome.message, code::kCopyStopped);
  EXPECT_EQ(outcome.nextMessage, code::kOk) << "the temporary file went";
  EXPECT_FALSE(outcome.replaced || outcome.added || outcome.refreshed);
  // The whole disk snapshot is compared, so neither a changed target nor a leftover temporary file
  // would pass.
  EXPECT_EQ(op.sides.Disk(), disk);
  EXPECT_EQ(op.right()[Named(op.right(), "a.txt")].size, 3);
}

// Another program cuts the source short, appends to it, writes into it or
// puts another file in its place while it is being copied: the copy fails
// and says so, the old target stays whole, no temporary file is left, and a
// move (to another file system, where it copies) keeps its source.
TEST(CopyEntry, ASourceChangedWhileItIsCopiedFailsAndLeavesTheOldTargetWhole) {
  // A second file system is needed, since a rename within one file system would move the file
  // without copying and the progress hook would have nothing to interrupt.
  if (!std::filesystem::exists("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  constexpr std::size_t kBytes = 16 << 20;  // several steps of the copy
  struct Change {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Change> changes = {
      {"cut short", [](const std::string& path) { std::filesystem::resize_file(path, 1000); }},
      {"appended to",
       [](const std::string& path) {
         // Adds 4 bytes. The temporary stream is closed at the end of the statement, so the data
         // has reached the file before the copy goes on.
         std::ofstream(path, std::ios::binary | std::ios::app) << "more";
       }},
      {"written into",
       [](const std::string& path) {
         // Opening for both reading and writing keeps the existing contents. Three bytes at
         // offsets 10 to 12 are overwritten, so the length stays the same and a check of the size
         // alone would miss the change.
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(10);
         file << "XYZ";
       }},
      {"replaced",
       [](const std::string& path) {
         // The new file has the same contents, length and time as the one it replaces, so only its
         // identity tells them apart. The rename swaps it in under the name while a copy that
         // holds the old file open can still read that one.
         WriteFile(path + ".new", Pattern(kBytes), kOldTime);
         std::filesystem::rename(path + ".new", path);
       }},
  };
  for (const Change& change : changes) {
    for (const bool move : {false, true}) {
      SCOPED_TRACE(std::string(change.name) + (move ? ", move" : ", copy"));
      Sides sides("/tmp", "/dev/shm");
      TestProgram program;
      sides.Put(Side::kLeft, "big", Pattern(kBytes), kOldTime);
      sides.Put(Side::kRight, "big", "old target", kNewTime);
      sides.Load(program);
      const std::string source = sides.Path(Side::kLeft, "big");
      const std::string target = sides.Path(Side::kRight, "big");
      TransferRequest request;
      request.slot = Named(program.state.left, "big");
      request.shownTarget = Named(program.state.right, "big");
      request.linkAfter = Last(program.state.right);
      int steps = 0;
      request.progress = [&](std::int64_t, std::int64_t) {
        // The change is made once, at the first report, when the copy is already under way. The
        // hook keeps returning true, so the failure must come from noticing the change and not
        // from a stop.
        if (++steps == 1) change.make(source);
        return true;
      };
      const Outcome outcome =
          move ? MoveEntry(program.files, program.state.left, program.state.right, request)
               : CopyEntry(program.files, program.state.left, program.state.right, request);
      // Without at least one report the source was never changed, and the other checks would mean
      // nothing.
      EXPECT_GE(steps, 1);
      EXPECT_FALSE(outcome.done);
      EXPECT_EQ(outcome.message, code::kSourceChangedDuringCopy);
      EXPECT_EQ(outcome.nextMessage, code::kOk) << "the temporary file went";
      EXPECT_EQ(ReadFile(target), "old target");
      EXPECT_EQ(TimeOf(target), kNewTime);
      EXPECT_TRUE(std::filesystem::exists(source)) << "the source stays";
      EXPECT_EQ(DiskSnapshot(sides.Dir(Side::kRight)).find(".sidewise-"), std::string::npos);
      // The entry still has the 10 bytes of "old target": a failed copy leaves the list as well as
      // the file alone.
      EXPECT_EQ(program.state.right[request.shownTarget].size, 10);
      ExpectListConsistent(program.state.left);
      ExpectListConsistent(program.state.right);
    }
  }
}

TEST(CopyEntry, RefusalsSayWhyAndAGoneSourceLeavesItsList) {
  Operations op;
  std::filesystem::create_directory(op.sides.Path(Side::kLeft, "dir"));
  op.Reload();
  TransferRequest request = op.Request();

  // Slot 0 is the list head, so it stands for no entry selected. The same request is then reused
  // with only its slot changed.
  request.slot = 0;
  EXPECT_EQ(CopyEntry(op.files(), op.left(), op.right(), request).message, code::kNothingToCopy);
  request.slot = Named(op.left(), "dir");
  EXPECT_EQ(CopyEntry(op.files(), op.left(), op.right(), request).message,
            code::kCannotCopyDirectory);

  // Removed after the last Reload, so the list still holds an entry for a file that is gone. The
  // copy must find that out from the disk.
  std::filesystem::remove(op.sides.Path(Side::kLeft, "a.txt"));
  request.slot = Named(op.left(), "a.txt");
  const int count = op.left().count;
  const Outcome outcome = CopyEntry(op.files(), op.left(), op.right(), request);
  EXPECT_EQ(outcome.message, code::kFileNotFound);
  ASSERT_TRUE(outcome.removed);
  // The slot is compared with the one saved in the request, because the entry can no longer be
  // looked up by name.
  EXPECT_EQ(outcome.removed->slot, request.slot);
  EXPECT_EQ(op.left().count, count - 1);
  EXPECT_EQ(Named(op.left(), "a.txt"), 0);
  op.ExpectListsConsistent();
}

TEST(MoveEntry, AddsTheTargetAndRemovesTheSource) {
  Operations op;
  const TransferRequest request = op.Request();
  const Outcome outcome = MoveEntry(op.files(), op.left(), op.right(), request);
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.message, code::kOk);
  ASSERT_TRUE(outcome.added && outcome.removed);
  EXPECT_EQ(outcome.removed->side, Side::kLeft);
  // A move reports two changes, the entry added on the right and the one removed on the left, each
  // with its own side and slot.
  EXPECT_EQ(outcome.removed->slot, request.slot);
  EXPECT_EQ(Named(op.left(), "a.txt"), 0);
  EXPECT_FALSE(std::filesystem::exists(op.sides.Path(Side::kLeft, "a.txt")));
  EXPECT_EQ(ReadFile(op.sides.Path(Side::kRight, "a.txt")), "new text");
  op.ExpectListsConsistent();
}

TEST(DeleteEntry, RemovesTheListedFileAndOnlyThatOne) {
  Operations op;
  const Slot slot = Named(op.left(), "a.txt");
  EXPECT_EQ(DeleteEntry(op.files(), op.left(), Side::kLeft, 0).message, code::kNothingToDelete);

  // A file put in its place since the side was read is refreshed, not deleted.
  op.sides.Put(Side::kLeft, "a.txt", "another text", FileTime{1400000000, 5});
  // The entry still describes the 8-byte file, so the delete stops and updates it to the 12 bytes
  // of "another text". Nothing is removed from the disk or the list.
  Outcome outcome = DeleteEntry(op.files(), op.left(), Side::kLeft, slot);
  EXPECT_EQ(outcome.message, code::kChangedSinceListed);
  ASSERT_TRUE(outcome.refreshed);
  EXPECT_FALSE(outcome.removed);
  EXPECT_EQ(op.left()[slot].size, 12);
  EXPECT_TRUE(std::filesystem::exists(op.sides.Path(Side::kLeft, "a.txt")));

  // The same call now succeeds with the same slot, since the refreshed entry matches the file on
  // the disk.
  outcome = DeleteEntry(op.files(), op.left(), Side::kLeft, slot);
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.message, code::kOk);
  ASSERT_TRUE(outcome.removed);
  EXPECT_EQ(outcome.removed->slot, slot);
  EXPECT_FALSE(std::filesystem::exists(op.sides.Path(Side::kLeft, "a.txt")));
  EXPECT_EQ(Named(op.left(), "a.txt"), 0);
  op.ExpectListsConsistent();
}

TEST(RenameEntry, RelinksTheEntryInNameOrderOrSaysWhyNot) {
  Operations op;
  op.sides.Put(Side::kLeft, "m.txt", "m");
  op.Reload();
  const Slot slot = Named(op.left(), "a.txt");
  struct Refusal {
    const char* name;
    MessageCode code;
  };
  // A blank name and one with a slash are refused as invalid, and a name already in use as access
  // denied. Each refusal must leave the entry as "a.txt", because the next attempt and the final
  // rename use the same slot.
  for (const Refusal& r : {Refusal{"  ", code::kInvalidName}, Refusal{"x/y", code::kInvalidName},
                           Refusal{"m.txt", code::kAccessDenied}}) {
    SCOPED_TRACE(r.name);
    const Outcome outcome = RenameEntry(op.files(), op.left(), Side::kLeft, slot, r.name);
    EXPECT_EQ(outcome.message, r.code);
    EXPECT_FALSE(outcome.renamed);
  }
  const Outcome outcome = RenameEntry(op.files(), op.left(), Side::kLeft, slot, "z.txt");
  EXPECT_TRUE(outcome.done);
  ASSERT_TRUE(outcome.renamed);
  EXPECT_EQ(outcome.renamed->slot, slot);
  // The slot number stays and only the links change: the entry moves from before "m.txt" to the
  // end. A slot held by a caller therefore remains valid after a rename.
  EXPECT_EQ(Last(op.left()), slot) << "z.txt sorts last";
  EXPECT_EQ(op.left()[slot].name, "z.txt");
  EXPECT_TRUE(std::filesystem::exists(op.sides.Path(Side::kLeft, "z.txt")));
  op.ExpectListsConsistent();
}

TEST(PrepareEdit, GivesThePathOfAFileOnlyAndDropsOneThatHasGone) {
  Operations op;
  std::filesystem::create_directory(op.sides.Path(Side::kLeft, "dir"));
  op.Reload();
  std::string path;
  EXPECT_EQ(PrepareEdit(op.files(), op.left(), Side::kLeft, 0, path).message, code::kCannotEdit);
  // A directory gets the same refusal as the list head in slot 0.
  EXPECT_EQ(PrepareEdit(op.files(), op.left(), Side::kLeft, Named(op.left(), "dir"), path).message,
            code::kCannotEdit);
  const Slot slot = Named(op.left(), "a.txt");
  Outcome outcome = PrepareEdit(op.files(), op.left(), Side::kLeft, slot, path);
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(path, op.sides.Path(Side::kLeft, "a.txt"));

  // Removes the file by the path just handed out, while its entry is still listed. The next call
  // has to check the disk again instead of relying on its earlier success.
  std::filesystem::remove(path);
  outcome = PrepareEdit(op.files(), op.left(), Side::kLeft, slot, path);
  EXPECT_EQ(outcome.message, code::kFileNotFound);
  ASSERT_TRUE(outcome.removed);
  EXPECT_EQ(Named(op.left(), "a.txt"), 0);
  op.ExpectListsConsistent();
}

TEST(RefreshEdited, GivesTheEntryTheSavedFile) {
  Operations op;
  const Slot slot = Named(op.left(), "a.txt");
  const std::int64_t bytes = op.left().bytesUsed;
  // There is no Reload here, so the entry keeps its old size until RefreshEdited reads the file.
  op.sides.Put(Side::kLeft, "a.txt", "a longer text");
  const Outcome outcome =
      RefreshEdited(op.files(), op.left(), Side::kLeft, slot, op.sides.Path(Side::kLeft, "a.txt"));
  ASSERT_TRUE(outcome.refreshed);
  EXPECT_EQ(op.left()[slot].size, 13);
  // The total changes by the difference between the sizes, 13 - 8 = 5, so the old size must be
  // taken off before the new one is added.
  EXPECT_EQ(op.left().bytesUsed, bytes + 5);
}

// A mark belongs to one file: it stays with an entry refreshed from the disk
// or renamed, and never passes to the entry a copy makes, replaces, or puts
// into a slot that a deleted entry left.
TEST(Marks, StayWithTheirFileAndNeverPassToAnotherEntry) {
  Operations op;
  op.sides.Put(Side::kLeft, "b.txt", "left only");
  op.sides.Put(Side::kRight, "a.txt", "old text");
  op.sides.Put(Side::kRight, "z.txt", "doomed");
  op.Reload();
  // The slots are kept for the whole test, as the refresh, the replacement and the rename below
  // leave entries in place.
  const Slot a = Named(op.left(), "a.txt");
  const Slot rightA = Named(op.right(), "a.txt");
  const Slot z = Named(op.right(), "z.txt");
  SetMarked(op.left(), a, true);
  SetMarked(op.right(), rightA, true);
  SetMarked(op.right(), z, true);

  // The source changed since it was read: the copy refreshes it.
  op.sides.Put(Side::kLeft, "a.txt", "newer text", kNewTime);
  // One call tests both sides of the rule: the source entry is refreshed and keeps its mark, while
  // the target entry is replaced and loses it, although both stay in their slots.
  const Outcome copied = CopyEntry(op.files(), op.left(), op.right(), op.Request());
  ASSERT_TRUE(copied.done);
  ASSERT_TRUE(copied.refreshed && copied.replaced);
  EXPECT_TRUE(op.left()[a].marked) << "a refreshed entry is still the marked file";
  EXPECT_FALSE(op.right()[rightA].marked) << "the replaced target is the copy, not the file marked";

  // Deletes a marked entry, so the freed slot would carry its mark into the next entry if the mark
  // were not cleared.
  ASSERT_TRUE(DeleteEntry(op.files(), op.right(), Side::kRight, z).done);
  TransferRequest request;
  request.slot = Named(op.left(), "b.txt");
  // "b.txt" sorts directly after "a.txt", the one file left on the right, so it is linked behind
  // that entry.
  request.linkAfter = rightA;
  const Outcome added = CopyEntry(op.files(), op.left(), op.right(), request);
  ASSERT_TRUE(added.added);
  EXPECT_EQ(added.added->slot, z) << "the slot that the deleted entry left";
  EXPECT_FALSE(op.right()[z].marked);

  ASSERT_TRUE(RenameEntry(op.files(), op.left(), Side::kLeft, a, "c.txt").done);
  EXPECT_TRUE(op.left()[a].marked);
  // Compares the whole list of marked slots, so a stray mark on "b.txt" would fail as well as a
  // lost one on the renamed file.
  EXPECT_EQ(MarkedSlots(op.left()), std::vector<Slot>{a});
  EXPECT_EQ(op.left().markedCount, 1);
  // The marked total must follow the refresh from the 8 bytes of "new text" to the 10 of "newer
  // text".
  EXPECT_EQ(op.left().markedBytes, 10) << "the size as refreshed";
  // Two entries were marked on the right, one replaced and one deleted. Both must leave the marked
  // count and bytes, not just lose their flag.
  EXPECT_EQ(op.right().markedCount, 0);
  EXPECT_EQ(op.right().markedBytes, 0);
  op.ExpectListsConsistent();
}

}  // namespace
}  // namespace sidewise::testing
