// C, M and D on a whole directory and on the marked entries of a side, by
// the main loop's keys on real directories: the questions asked, the disk
// file by file, the summary line on the detail row.

#include "app/many_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dirmodel/marks.h"
#include "tests/fakes/test_keys.h"
#include "tests/app/batch_fixture.h"
#include "tests/app/progress_watch.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;


TEST(ManyCommands, MarkedFilesAreCopiedAfterThePreviewWithEachChoiceForTheTakenTargets) {
  struct Case {
    const char* answer;
    std::vector<std::string> replaced;  // of older, newer, equal
    const char* summary;
  };
  const std::vector<Case> cases{
      {"a\r", {"older", "newer", "equal"}, "copied 4 files, skipped 0, failed 0 (U undoes)"},
      {"o\r", {"older"}, "copied 2 files, skipped 2 (1 newer target), failed 0 (U undoes)"},
      {"s\r", {}, "copied 1 file, skipped 3 (1 newer target), failed 0 (U undoes)"},
      // The preview opens with the newer target left out.
      {"\r", {"older", "equal"}, "copied 3 files, skipped 1 newer target, failed 0 (U undoes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Batch b;
    const FileTime later{kOldTime.seconds + 100, 5};
    const FileTime earlier{kOldTime.seconds - 100, 7};
    for (const char* name : {"equal", "fresh", "newer", "older"}) {
      b.sides.Put(Side::kLeft, name, std::string("source ") + name, kOldTime);
    }
    b.sides.Put(Side::kLeft, "unmarked", "stays", kOldTime);
    b.sides.Put(Side::kRight, "older", "old target", earlier);
    b.sides.Put(Side::kRight, "newer", "new target", later);
    b.sides.Put(Side::kRight, "equal", "equal target", FileTime{kOldTime.seconds, 999});
    b.Load();
    b.state.safety = true;
    b.BarOn(Side::kLeft, "unmarked");
    b.Mark(Side::kLeft, {"older", "newer", "equal", "fresh"});
    b.l.program.keyboard.Type(c.answer);
    b.Keys({'C'});

    EXPECT_TRUE(b.l.watcher.dialogs.empty()) << b.l.watcher.dialogs.front();
    for (const char* name : {"older", "newer", "equal"}) {
      SCOPED_TRACE(name);
      const std::string target = b.sides.Path(Side::kRight, name);
      if (std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end()) {
        EXPECT_EQ(ReadFile(target), std::string("source ") + name);
        EXPECT_EQ(TimeOf(target), kOldTime);
      } else {
        EXPECT_NE(ReadFile(target).find("target"), std::string::npos);
        EXPECT_NE(TimeOf(target), kOldTime);
      }
    }
    EXPECT_EQ(TimeOf(b.sides.Path(Side::kRight, "fresh")), kOldTime);
    EXPECT_FALSE(fs::exists(b.sides.Path(Side::kRight, "unmarked")));
    EXPECT_EQ(b.DetailRow(), c.summary);
    // The rows are read again: the new file shows on the right.
    EXPECT_NE(b.l.Row(Side::kRight, "fresh"), 0);
    EXPECT_TRUE(b.l.program.keyboard.Empty());
  }
}

// Only what the listing shows is acted on: a mark that the filter hides stays,
// and its entry is left alone.
TEST(ManyCommands, AMarkTheFilterHidesIsKeptAndNotActedOn) {
  Batch b;
  b.sides.Put(Side::kLeft, "a.txt", "a");
  b.sides.Put(Side::kLeft, "b.log", "b");
  b.Load();
  b.state.safety = false;
  b.BarOn(Side::kLeft, "a.txt");
  b.Mark(Side::kLeft, {"a.txt", "b.log"});
  b.l.program.keyboard.Type("txt\r");
  b.Keys({'F'});
  ASSERT_EQ(b.state.comparison.Filter(), "txt");
  b.Keys({'C'});
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "a.txt")), "a");
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kRight, "b.log")));
  std::vector<std::string> marked;
  for (const Slot slot : MarkedSlots(b.state.left)) marked.emplace_back(b.state.left[slot].name);
  EXPECT_EQ(marked, std::vector<std::string>{"b.log"});
}

TEST(ManyCommands, TheMarksOfTheEntriesDoneAreClearedAndAFailedOneStaysMarked) {
  Batch b;
  for (const char* name : {"a", "b", "c"}) b.sides.Put(Side::kLeft, name, name);
  fs::create_directories(b.sides.Path(Side::kRight, "b"));  // no file can take its name
  b.Load();
  b.state.safety = false;
  b.BarOn(Side::kLeft, "a");
  b.Mark(Side::kLeft, {"a", "b", "c"});
  b.Keys({'C'});
  EXPECT_EQ(b.DetailRow(), "copied 2 files, skipped 0, failed 1: TARGET IS A DIRECTORY (b) (U undoes)");
  std::vector<std::string> marked;
  for (const Slot slot : MarkedSlots(b.state.left)) marked.emplace_back(b.state.left[slot].name);
  EXPECT_EQ(marked, std::vector<std::string>{"b"});
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "c")), "c");
}

// A replaced target is the copy, not the file that was marked there, as
// after a single copy; a target left alone keeps its mark.
TEST(ManyCommands, AReplacedTargetLosesItsMarkAndASkippedOneKeepsIt) {
  Batch b;
  b.sides.Put(Side::kLeft, "older", "new", kNewTime);
  b.sides.Put(Side::kLeft, "newer", "old", kOldTime);
  b.sides.Put(Side::kRight, "older", "old", kOldTime);
  b.sides.Put(Side::kRight, "newer", "new", kNewTime);
  b.sides.Put(Side::kRight, "other", "x");
  b.Load();
  b.state.safety = true;
  b.BarOn(Side::kLeft, "older");
  b.Mark(Side::kLeft, {"older", "newer"});
  b.Mark(Side::kRight, {"older", "newer", "other"});
  b.l.program.keyboard.Type("o\r");
  b.Keys({'C'});
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "older")), "new");
  std::vector<std::string> marked;
  for (const Slot slot : MarkedSlots(b.state.right)) marked.emplace_back(b.state.right[slot].name);
  EXPECT_EQ(marked, (std::vector<std::string>{"newer", "other"}));
  EXPECT_EQ(b.state.right.markedCount, 2);
}

// Space on the last entry takes the bar below the rows; a copy (or a re-read)
// leaves it at the end of the list, not at its top.
TEST(ManyCommands, TheBarBelowTheLastRowStaysAtTheEndWhenTheSidesAreReadAgain) {
  for (const TestKey command : std::initializer_list<TestKey>{'C', key::kCtrlR}) {
    SCOPED_TRACE(command);
    Batch b;
    for (const char* name : {"a", "b", "c"}) b.sides.Put(Side::kLeft, name, name);
    b.Load();
    b.state.safety = false;
    b.BarOn(Side::kLeft, "c");
    const int below = b.selection.row + 1;
    b.Keys({' '});
    ASSERT_EQ(b.selection.row, below);
    b.Keys({command});
    EXPECT_EQ(b.BarName(), "c");
    EXPECT_EQ(b.selection.row, below - 1);
  }
}

// A window resized while a long run goes on is laid out after it: the
// summary line, with its failure, is still there to read.
TEST(ManyCommands, TheSummaryLineStaysThroughAResizeUntilTheNextKey) {
  Batch b;
  for (const char* name : {"a", "b"}) b.sides.Put(Side::kLeft, name, name);
  fs::create_directories(b.sides.Path(Side::kRight, "b"));
  b.Load();
  b.state.safety = false;
  b.BarOn(Side::kLeft, "a");
  b.Mark(Side::kLeft, {"a", "b"});
  b.Keys({'C'});
  const std::string summary = "copied 1 file, skipped 0, failed 1: TARGET IS A DIRECTORY (b) (U undoes)";
  ASSERT_EQ(b.DetailRow(), summary);
  b.l.program.display.SetSize({120, 40});
  FollowScreenSize(b.state, b.l.platform, b.selection);
  EXPECT_EQ(b.state.layout.detailRow, 37);
  EXPECT_EQ(b.DetailRow(), summary);
  b.Keys({key::kDown});
  EXPECT_EQ(b.DetailRow().find("copied"), std::string::npos);
}

TEST(ManyCommands, EscOrCtrlCInThePreviewDoesNothing) {
  for (const char* keys : {"\x1b", "\x03", " \x1b"}) {
    SCOPED_TRACE(keys);
    Batch b;
    b.sides.Put(Side::kLeft, "a", "new", kNewTime);
    b.sides.Put(Side::kLeft, "b", "new", kNewTime);
    b.sides.Put(Side::kRight, "a", "old", kOldTime);
    b.Load();
    b.state.safety = true;
    b.BarOn(Side::kLeft, "a");
    b.Mark(Side::kLeft, {"a", "b"});
    const std::string before = b.sides.Disk();
    b.l.program.keyboard.Type(keys);
    b.Keys({'C'});
    EXPECT_EQ(b.sides.Disk(), before);
    EXPECT_TRUE(b.l.program.keyboard.Empty());
  }
}

TEST(ManyCommands, CopyOnADirectoryRowCopiesItWholeIntoAMissingOrAnExistingTarget) {
  Batch b;
  fs::create_directories(b.sides.Path(Side::kLeft, "site/css"));
  b.sides.Put(Side::kLeft, "site/index.html", "<html>", kOldTime);
  b.sides.Put(Side::kLeft, "site/css/a.css", "body", kOldTime);
  b.Load();
  b.state.safety = false;
  b.BarOn(Side::kLeft, "site");
  b.Keys({'C'});
  EXPECT_TRUE(b.l.watcher.dialogs.empty());
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "site/css/a.css")), "body");
  EXPECT_EQ(b.DetailRow(), "copied 2 files, made 2 directories, skipped 0, failed 0 (U undoes)");
  EXPECT_NE(b.l.Row(Side::kRight, "site"), 0);

  // Again, merged into: with Safety off every taken target is replaced, as a
  // single copy replaces its target.
  b.sides.Put(Side::kLeft, "site/index.html", "<html> again", kNewTime);
  b.Keys({'C'});
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "site/index.html")), "<html> again");
  EXPECT_EQ(b.DetailRow(), "copied 2 files, skipped 0, failed 0 (U undoes)");

  // Moved whole: nothing is left on the left but what was there.
  b.Keys({'M'});
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kLeft, "site")));
  EXPECT_EQ(b.DetailRow(), "moved 2 files and 2 directories, skipped 0, failed 0 (U undoes)");
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "site/css/a.css")), "body");
}

// The summary counts only what happened: directories made are not files
// copied, a directory merged into is no directory made, and a move whose
// files stayed moved nothing.
TEST(ManyCommands, TheSummaryCountsFilesAndDirectoriesApartAndOnlyWhatWasDone) {
  struct Case {
    const char* title;
    TestKey command;
    std::function<void(Sides&)> setUp;  // fills the sides; "d1" and "d2" on the left are marked
    const char* summary;
  };
  const std::vector<Case> cases = {
      {"a move whose read-only files cannot leave their sources", 'M',
       [](Sides& sides) {
         for (const char* name : {"d1/f", "d2/g"}) {
           sides.Put(Side::kLeft, name, "read-only", kOldTime, 0444);
         }
       },
       "moved 0 files, made 2 directories, skipped 0, failed 2, kept 2 directories not empty: "
       "FILE ACCESS DENIED (d1/f) (U undoes)"},
      {"a copy into directories that are there, whose files all fail", 'C',
       [](Sides& sides) {
         for (const char* name : {"d1/f", "d2/g"}) {
           sides.Put(Side::kLeft, name, "text");
           fs::create_directories(sides.Path(Side::kRight, name));  // no file can take its name
         }
       },
       "copied 0 files, skipped 0, failed 2: TARGET IS A DIRECTORY (d1/f)"},
      {"a copy of files and the directories they need", 'C',
       [](Sides& sides) {
         fs::create_directories(sides.Path(Side::kLeft, "d1/inner"));
         fs::create_directories(sides.Path(Side::kLeft, "d2"));
         sides.Put(Side::kLeft, "d1/inner/f", "text");
         sides.Put(Side::kLeft, "d2/g", "text");
       },
       "copied 2 files, made 3 directories, skipped 0, failed 0 (U undoes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Batch b;
    fs::create_directories(b.sides.Path(Side::kLeft, "d1"));
    fs::create_directories(b.sides.Path(Side::kLeft, "d2"));
    c.setUp(b.sides);
    b.Load();
    b.state.safety = false;
    b.BarOn(Side::kLeft, "d1");
    b.Mark(Side::kLeft, {"d1", "d2"});
    b.Keys({c.command});
    EXPECT_EQ(b.state.view.detail, c.summary);  // longer than the row of 80 columns
  }
}

TEST(ManyCommands, ASideInsideTheOtherRefusesToCopyTheInnerDirectoryOntoItsOwnSide) {
  TempTree tree;
  tree.File("site/old/page.html", "p");
  tree.File("site/index.html", "i");
  Loaded l;
  l.state().left.path = tree.Path("site") + "/*.*";
  l.state().right.path = tree.Path("site/old") + "/*.*";
  ReadSides(l.state(), l.program.platform);
  DrawFrame(l.state());
  ShowFromFirstRow(l.state());
  l.state().safety = false;
  ScreenBar selection;
  HandleKey(l.state(), l.platform, selection, key::kF5);
  selection.row = l.Row(Side::kLeft, "old");
  selection.slot = l.SlotAt(Side::kLeft, selection.row);
  l.program.keyboard.Type("x");
  const std::string before = DiskSnapshot(tree.Path("site/old"));
  HandleKey(l.state(), l.platform, selection, 'C');
  EXPECT_EQ(l.watcher.dialogs,
            std::vector<std::string>{"ERROR: CANNOT COPY A DIRECTORY INTO ITSELF"});
  EXPECT_EQ(DiskSnapshot(tree.Path("site/old")), before);
  EXPECT_FALSE(fs::exists(tree.Path("site/old/old")));
}

// A directory "d" of `files` small files on the left with the bar on it,
// Safety off, and a platform whose clock steps a quarter of a second at each
// reading and whose progress row is watched.
struct LongRun {
  explicit LongRun(int files) {
    fs::create_directories(b.sides.Path(Side::kLeft, "d"));
    for (int k = 0; k < files; ++k) b.sides.Put(Side::kLeft, Name(k), "x");
    b.Load();
    b.state.safety = false;
    b.BarOn(Side::kLeft, "d");
  }
  static std::string Name(int k) { return "d/f" + std::to_string(1000 + k); }

  Batch b;
  SteppingClock clock;
  ProgressRowWatcher rows{b.l.watcher, b.l.program};
  Platform platform{b.l.program.display, rows, b.l.program.mouse, clock,
                    b.l.program.files, b.l.program.printer, b.l.program.editor, b.l.program.trash};
};

TEST(ManyCommands, EscDuringATreeCopyStopsAfterTheEntryInProgress) {
  LongRun run(30);
  Batch& b = run.b;
  b.l.program.keyboard.Raw(27);  // Esc while it runs
  b.Keys({'C'}, run.platform);
  // After half a second the progress over the whole run shows on the detail row.
  ASSERT_FALSE(run.rows.lines.empty());
  EXPECT_EQ(run.rows.lines.front().rfind("COPYING ", 0), 0u) << run.rows.lines.front();
  EXPECT_NE(run.rows.lines.front().find(" OF 31 "), std::string::npos) << run.rows.lines.front();
  std::size_t copied = 0;
  for (int k = 0; k < 30; ++k) {
    copied += fs::exists(b.sides.Path(Side::kRight, LongRun::Name(k))) ? 1U : 0U;
  }
  EXPECT_LT(copied, 30u);
  EXPECT_EQ(b.DetailRow(), "copied " + std::to_string(copied) + (copied == 1 ? " file" : " files") +
                               ", made 1 directory, skipped 0, failed 0, stopped (U undoes)");
  for (const auto& item : fs::directory_iterator(b.sides.Path(Side::kRight, "d"))) {
    EXPECT_NE(item.path().filename().string().rfind(".sidewise-", 0), 0u);
  }
  EXPECT_TRUE(b.l.program.keyboard.Empty());
}

// A delete of many marked files shows its progress, and Esc stops it before
// the next file: what was deleted is said, the rest stays on disk and listed.
TEST(ManyCommands, EscDuringADeleteOfManyMarkedFilesStopsBeforeTheNextFile) {
  LongRun run(0);
  Batch& b = run.b;
  std::vector<std::string> names;
  for (int k = 0; k < 10; ++k) {  // the rows one screen shows
    names.push_back("g" + std::to_string(1000 + k));
    b.sides.Put(Side::kLeft, names.back(), "x");
  }
  b.Load();
  b.state.safety = false;
  b.BarOn(Side::kLeft, names.front());
  b.Mark(Side::kLeft, names);
  b.l.program.keyboard.Raw(27);  // Esc while it runs
  b.Keys({'D'}, run.platform);
  ASSERT_FALSE(run.rows.lines.empty());
  EXPECT_EQ(run.rows.lines.front().rfind("DELETING ", 0), 0u) << run.rows.lines.front();
  EXPECT_NE(run.rows.lines.front().find(" OF 10 "), std::string::npos) << run.rows.lines.front();
  std::size_t left = 0;
  for (const std::string& name : names) {
    left += fs::exists(b.sides.Path(Side::kLeft, name)) ? 1U : 0U;
  }
  EXPECT_GT(left, 0u);
  EXPECT_LT(left, 10u);
  const std::size_t deleted = 10 - left;
  EXPECT_EQ(b.DetailRow(), "deleted " + std::to_string(deleted) +
                               (deleted == 1 ? " file" : " files") + ", failed 0, stopped (U undoes)");
  EXPECT_NE(b.l.Row(Side::kLeft, names.back()), 0) << "what is left stays listed";
  EXPECT_TRUE(b.l.program.keyboard.Empty());
}

TEST(ManyCommands, EscDuringTheSurveyOfALargeTreeWritesNothing) {
  LongRun run(800);
  Batch& b = run.b;
  b.l.program.keyboard.Raw(27);    // Esc while it looks
  b.l.program.keyboard.Type("x");  // closes the message
  b.Keys({'C'}, run.platform);
  ASSERT_FALSE(run.rows.lines.empty());
  EXPECT_EQ(run.rows.lines.front(), "LOOKING AT 512 ENTRIES  (Esc stops)");
  EXPECT_EQ(b.l.watcher.dialogs, std::vector<std::string>{"ERROR: COPY STOPPED"});
  EXPECT_TRUE(fs::is_empty(b.sides.Dir(Side::kRight)));
  EXPECT_TRUE(b.l.program.keyboard.Empty());
}

TEST(ManyCommands, DeleteRemovesMarkedFilesThenTheMarkedDirectoriesThatBecameEmpty) {
  Batch b;
  fs::create_directories(b.sides.Path(Side::kLeft, "full"));
  fs::create_directories(b.sides.Path(Side::kLeft, "hollow"));
  b.sides.Put(Side::kLeft, "a.txt", "a");
  b.sides.Put(Side::kLeft, "b.txt", "b");
  b.sides.Put(Side::kLeft, "full/keep.txt", "not marked");
  b.Load();
  b.state.safety = true;
  b.BarOn(Side::kLeft, "a.txt");
  b.Mark(Side::kLeft, {"a.txt", "b.txt", "full", "hollow"});
  b.l.program.keyboard.Type("\r");
  b.Keys({'D'});
  EXPECT_TRUE(b.l.watcher.dialogs.empty()) << b.l.watcher.dialogs.front();
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kLeft, "a.txt")));
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kLeft, "b.txt")));
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kLeft, "hollow")));
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kLeft, "full/keep.txt")), "not marked");
  EXPECT_EQ(b.DetailRow(), "deleted 2 files and 1 directory, kept 1 directory not empty, failed 0 (U undoes)");
  EXPECT_EQ(b.l.Row(Side::kLeft, "a.txt"), 0);
  EXPECT_NE(b.l.Row(Side::kLeft, "full"), 0);
}

// A plan of one entry keeps the warning box, counting what the survey found:
// a directory under the bar by its files, and a directory alone by itself
// when no file goes; a plan of more entries opens the preview.
TEST(ManyCommands, TheWarningOfOneEntrySaysWhatItHoldsAndMoreEntriesOpenThePreview) {
  Batch b;
  fs::create_directories(b.sides.Path(Side::kLeft, "e1"));
  fs::create_directories(b.sides.Path(Side::kLeft, "e2"));
  fs::create_directories(b.sides.Path(Side::kLeft, "full"));
  b.sides.Put(Side::kLeft, "full/keep.txt", "ten bytes!");
  b.Load();
  b.state.safety = true;
  b.BarOn(Side::kLeft, "full");
  b.l.program.keyboard.Type("\r");
  b.Keys({'C'});
  b.Mark(Side::kLeft, {"e1"});
  b.l.program.keyboard.Type("y");
  b.Keys({'C'});
  b.Mark(Side::kLeft, {"e1", "e2"});
  b.l.program.keyboard.Type("\r");
  b.Keys({'C'});
  b.Mark(Side::kLeft, {"e1"});
  b.l.program.keyboard.Type("y");
  b.Keys({'D'});
  EXPECT_EQ(b.l.watcher.dialogs,
            (std::vector<std::string>{"WARNING: COPY 1 DIRECTORY TO THE RIGHT?",
                                      "WARNING: DELETE 1 DIRECTORY IF EMPTY?"}));
  EXPECT_EQ(ReadFile(b.sides.Path(Side::kRight, "full/keep.txt")), "ten bytes!");
  EXPECT_TRUE(fs::is_directory(b.sides.Path(Side::kRight, "e2")));
  EXPECT_FALSE(fs::exists(b.sides.Path(Side::kLeft, "e1")));
}

TEST(ManyCommandTexts, TheSummaryLineSaysWhatWasDoneAndTheFirstFailure) {
  TransferSummary s;
  s.done = 13;
  s.files = 11;
  s.directoriesMade = 2;
  s.skipped = 1;
  s.skippedNewer = 1;
  EXPECT_EQ(TransferSummaryText(s, false),
            "copied 11 files, made 2 directories, skipped 1 newer target, failed 0");
  s.files = 1;
  s.directoriesMade = 1;
  s.directoriesMoved = 1;
  s.skipped = 3;
  s.specials = 2;
  s.failed = 2;
  s.firstFault = code::kDiskFull;
  s.firstFaultName = "a/big.iso";
  s.directoriesKept = 1;
  EXPECT_EQ(TransferSummaryText(s, true),
            "moved 1 file and 1 directory, made 1 directory, skipped 3 (1 newer target, 2 special "
            "files), failed 2, kept 1 directory not empty: DISK FULL (a/big.iso)");
}

}  // namespace
}  // namespace sidewise::testing
