// Undo and redo by "U" on real directories, with the real desktop trash of
// the test's own home: what comes back, byte for byte and date for date,
// what is left because it changed since, and the question where no trash is.

#include "app/undo_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileops/journal_log.h"
#include "tests/app/batch_fixture.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;

// The names in the home trash of the test program (HOME and XDG_DATA_HOME are its own).
std::vector<std::string> TrashNames() {
  std::vector<std::string> names;
  const fs::path files = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash" / "files";
  if (!fs::exists(files)) return names;
  for (const auto& item : fs::directory_iterator(files)) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void EmptyTrash() {
  fs::remove_all(fs::path(std::getenv("XDG_DATA_HOME")) / "Trash");
}

TEST(Undo, TakesBackABatchCopyFromTheTrashAndUAfterAnotherKeyDoesItAgain) {
  EmptyTrash();
  Batch b;
  const FileTime old{kOldTime.seconds, 123456789};
  b.sides.Put(Side::kLeft, "a", "new a", kNewTime);
  b.sides.Put(Side::kLeft, "b", "only left", kNewTime);
  b.sides.Put(Side::kRight, "a", "old a", old, 0600);
  b.Load();
  b.state.safety = true;
  b.BarOn(Side::kLeft, "a");
  b.Mark(Side::kLeft, {"a", "b"});
  b.l.program.keyboard.Type("\r");
  b.Keys({'C'});
  ASSERT_EQ(b.DetailRow(), "copied 2 files, skipped 0, failed 0 (U undoes)");
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "a")), "new a");
  EXPECT_EQ(TrashNames(), std::vector<std::string>{"a"}) << "the replaced file is kept";

  b.l.program.keyboard.Type("y");
  b.Keys({'U'});
  EXPECT_EQ(b.l.watcher.dialogs.back(), "WARNING: UNDO: REMOVE 2 COPIES, PUT BACK 1 FILE?");
  EXPECT_EQ(b.DetailRow(), "undone 3");
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "a")), "old a");
  EXPECT_EQ(TimeOf(b.sides.Path(Side::kRight, "a")), old);
  EXPECT_EQ(fs::status(b.sides.Path(Side::kRight, "a")).permissions(), fs::perms(0600));
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kRight, "b")));
  EXPECT_EQ(b.l.Row(Side::kRight, "b"), 0) << "the lists follow";

  // After another key, U takes back the undo: the copy is done again.
  b.l.program.keyboard.Type("y");
  b.Keys({key::kHome, 'U'});
  EXPECT_EQ(b.l.watcher.dialogs.back().rfind("WARNING: REDO: ", 0), 0u) << b.l.watcher.dialogs.back();
  EXPECT_EQ(b.DetailRow(), "redone 3 (U again: one further back)");
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "a")), "new a");
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "b")), "only left");
  EXPECT_EQ(TimeOf(b.sides.Path(Side::kRight, "b")), kNewTime);
  EXPECT_EQ(TrashNames(), std::vector<std::string>{"a"}) << "the old a is kept again";
  EXPECT_TRUE(b.l.program.keyboard.Empty());
}

TEST(Undo, PutsBackDeletedFilesAndARenameAndAMoveToAnotherFileSystem) {
  struct Case {
    const char* what;
    std::string rightBase;
    std::vector<TestKey> keys;  // the command, after the marks of "x" and "y" on the left
    const char* typed;          // its answers
  };
  const std::vector<Case> cases{
      {"delete of marked files", "", {'D'}, "\r"},
      {"move to another file system", "/dev/shm", {'M'}, "\r"},
      {"rename of one entry", "", {'-', 'R'}, "z\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.rightBase.empty() && !fs::exists(c.rightBase)) GTEST_SKIP() << "no " << c.rightBase;
    EmptyTrash();
    Batch b(c.rightBase);
    const FileTime exact{kOldTime.seconds, 987654321};
    b.sides.Put(Side::kLeft, "x", "x bytes", exact, 0640);
    b.sides.Put(Side::kLeft, "y", "y bytes", exact, 0604);
    b.Load();
    b.state.safety = false;
    const std::string before = b.sides.Disk();
    b.BarOn(Side::kLeft, "x");
    b.Mark(Side::kLeft, {"x", "y"});
    b.l.program.keyboard.Type(c.typed);
    for (const TestKey key : c.keys) b.Keys({key});
    ASSERT_NE(b.sides.Disk(), before) << b.DetailRow();
    b.l.program.keyboard.Type("y");
    b.Keys({'U'});
    EXPECT_EQ(b.sides.Disk(), before) << b.DetailRow();
    EXPECT_TRUE(TrashNames().empty()) << "what came back left the trash";
    EXPECT_NE(b.l.Row(Side::kLeft, "x"), 0);
  }
}

// "U" right after "U" reaches back through the session, newest first; after
// another key it takes back the newest undo, and so on forward again.
TEST(Undo, UAfterUReachesBackAndAnotherKeyTurnsItIntoRedo) {
  EmptyTrash();
  Batch b;
  b.sides.Put(Side::kLeft, "a", "a");
  b.sides.Put(Side::kLeft, "b", "b");
  b.Load();
  b.state.safety = false;
  const std::string none = b.sides.Disk();
  b.BarOn(Side::kLeft, "a");
  b.Keys({'C'});
  const std::string onlyA = b.sides.Disk();
  b.BarOn(Side::kLeft, "b");
  b.Keys({'C'});
  const std::string both = b.sides.Disk();
  ASSERT_TRUE(fs::exists(b.sides.Path(Side::kRight, "b")));

  struct Press {
    bool afterAnotherKey;  // Home first
    const char* typed;
    const char* detail;  // none: not looked at
    const std::string& disk;
  };
  const std::vector<Press> presses{
      {false, "y", "undone 1 (U again: one further back)", onlyA},
      {false, "y", "undone 1", none},
      {false, "", "nothing older to undo in this session", none},
      {true, "y", "redone 1 (U again: one further back)", onlyA},
      {false, "y", "redone 1 (U again: one further back)", both},
      {false, "n", nullptr, both},  // NO changes nothing, and the reach stays
      {false, "y", "undone 1 (U again: one further back)", onlyA},
  };
  for (std::size_t k = 0; k < presses.size(); ++k) {
    const Press& press = presses[k];
    SCOPED_TRACE("press " + std::to_string(k + 1));
    b.l.program.keyboard.Type(press.typed);
    if (press.afterAnotherKey) b.Keys({key::kHome});
    b.Keys({'U'});
    if (press.detail != nullptr) {
      EXPECT_EQ(b.DetailRow(), press.detail);
    }
    EXPECT_EQ(b.sides.Disk(), press.disk);
    EXPECT_TRUE(b.l.program.keyboard.Empty());
  }
}

TEST(Undo, LeavesAFileChangedSinceAndNamesIt) {
  EmptyTrash();
  Batch b;
  b.sides.Put(Side::kLeft, "a", "a");
  b.sides.Put(Side::kLeft, "b", "b");
  b.Load();
  b.state.safety = false;
  b.BarOn(Side::kLeft, "a");
  b.Mark(Side::kLeft, {"a", "b"});
  b.Keys({'C'});
  b.sides.Put(Side::kRight, "b", "edited since", kNewTime);
  b.l.program.keyboard.Type("y");
  b.Keys({'U'});
  EXPECT_EQ(b.DetailRow(), "undone 1, left 1 changed since: b");
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kRight, "a")));
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "b")), "edited since");
}

TEST(Undo, NoAtTheQuestionOrNothingDoneYetChangesNothing) {
  Batch b;
  b.sides.Put(Side::kLeft, "a", "a");
  b.Load();
  b.state.safety = false;
  b.BarOn(Side::kLeft, "a");
  b.Keys({'U'});
  EXPECT_EQ(b.DetailRow(), "nothing to undo yet");
  b.Keys({'C'});
  const std::string copied = b.sides.Disk();
  b.l.program.keyboard.Type("n");
  b.Keys({'U'});
  EXPECT_EQ(b.sides.Disk(), copied);
  EXPECT_TRUE(b.l.program.keyboard.Empty());
}

// A tmpfs has no trash: with Safety on the user is asked before a file goes for good.
TEST(Undo, WhereNoTrashCanTakeAFileTheQuestionSaysSoFirst) {
  if (!fs::exists("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    Batch b("/dev/shm");
    b.sides.Put(Side::kRight, "p", "p");
    b.sides.Put(Side::kRight, "q", "q");
    b.Load();
    b.state.safety = true;
    b.BarOn(Side::kRight, "p");
    b.Mark(Side::kRight, {"p", "q"});
    b.l.program.keyboard.Type(yes ? "\ry" : "\rn");
    b.Keys({'D'});
    EXPECT_EQ(b.l.watcher.dialogs,
              std::vector<std::string>{"WARNING: NO TRASH HERE: DELETE FOR GOOD?"});
    EXPECT_EQ(fs::exists(b.sides.Path(Side::kRight, "p")), !yes);
    EXPECT_EQ(fs::exists(b.sides.Path(Side::kRight, "q")), !yes);
  }
}

// A mirror is one plan: U takes back its copies and puts its deletes back.
TEST(Undo, TakesBackAWholeMirror) {
  EmptyTrash();
  Batch b;
  b.sides.Put(Side::kLeft, "a", "new a", kNewTime);
  b.sides.Put(Side::kLeft, "b", "b");
  b.sides.Put(Side::kRight, "a", "old a", kOldTime);
  b.sides.Put(Side::kRight, "c", "only right");
  b.Load();
  b.state.safety = true;
  const std::string before = b.sides.Disk();
  b.BarOn(Side::kLeft, "a");
  b.l.program.keyboard.Type("\r");
  b.Keys({'>'});
  ASSERT_NE(b.sides.Disk(), before) << b.DetailRow();
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kRight, "c")));
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "b")), "b");
  b.l.program.keyboard.Type("y");
  b.Keys({'U'});
  EXPECT_EQ(b.sides.Disk(), before) << b.DetailRow();
}

// Every step of every command goes into the log, newest first when read back;
// a log that cannot be written is said once on the detail line.
TEST(Journal, EveryCommandLogsItsStepsAndALogThatCannotBeWrittenIsSaidOnce) {
  EmptyTrash();
  Batch b;
  b.sides.Put(Side::kLeft, "a", "a");
  b.sides.Put(Side::kLeft, "b\tname\nwith controls", "b");
  b.Load();
  b.state.safety = false;
  b.state.journalPath = b.tree.Path("state/sidewise/journal.jsonl");
  b.BarOn(Side::kLeft, "a");
  b.Mark(Side::kLeft, {"a", "b\tname\nwith controls"});
  b.Keys({'C'});
  b.l.program.keyboard.Type("y");
  b.Keys({'U'});
  const std::vector<JournalRecord> records = ReadJournal(b.state.journalPath, 100);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].operation, "undo");
  EXPECT_EQ(records[0].kind, StepKind::kDeleteFile);
  EXPECT_EQ(records[0].name, "a") << "undo takes the newest step first";
  EXPECT_EQ(records[1].name, "b\tname\nwith controls");
  EXPECT_EQ(records[3].operation, "copy");
  EXPECT_EQ(records[3].kind, StepKind::kCopyFile);
  EXPECT_EQ(records[3].name, "a");
  EXPECT_EQ(records[2].name, "b\tname\nwith controls");
  EXPECT_EQ(records[2].result, StepResult::kDone);
  EXPECT_EQ(records[2].bytes, 1);
  EXPECT_FALSE(records[0].keptAt.empty()) << "the removed copy went to the trash";

  // A file where the log's directory should be.
  WriteFile(b.tree.Path("blocked"), "not a directory");
  b.state.journalPath = b.tree.Path("blocked/journal.jsonl");
  b.l.program.keyboard.Type("y");
  b.Keys({key::kHome, 'U'});
  EXPECT_NE(b.DetailRow().find("journal not written"), std::string::npos) << b.DetailRow();
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "a")), "a") << "the command went on";
  b.l.program.keyboard.Type("y");
  b.Keys({key::kHome, 'U'});
  EXPECT_EQ(b.DetailRow().find("journal not written"), std::string::npos) << "said once";
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kRight, "a")));
}

}  // namespace
}  // namespace sidewise::testing
