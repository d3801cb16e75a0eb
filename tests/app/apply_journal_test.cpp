// A batch's journal brought into the lists: the lists, the rows, the marks and
// the bar are those that reading both sides again gives, in the directory view
// and the tree view, with a name pattern and with marks; and where the lists
// alone cannot tell, both sides are read again.

#include "app/apply_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/enter_pair.h"
#include "platform/posix/posix_files.h"
#include "tests/app/batch_fixture.h"
#include "tests/fakes/list_checks.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;

// Every field of a listed entry that a read fills.
std::string EntryText(const DirList& list, const DirEntry& entry) {
  // The device and inode are part of the text, so an entry brought in from the journal has to name
  // the very file on the disk; the right name, size and time are not enough. The link and mark
  // parts appear just when they are set.
  return std::string(entry.name) + " size " + std::to_string(entry.size) + " at " +
         std::to_string(entry.stamp) + "." + std::to_string(entry.nanoseconds) + " file " +
         std::to_string(entry.device) + ":" + std::to_string(entry.inode) + " attr " +
         std::to_string(entry.attr) +
         (entry.link ? " link " + std::string(LinkText(list, entry)) : "") +
         (entry.marked ? " marked" : "");
}

// The list as text; `marks` false: without its marks.
std::vector<std::string> ListText(const DirList& list, bool marks = true) {
  // The heading takes the list's own counters and does not add up the entries, so a count or byte
  // total that drifted shows even when every entry is right.
  std::vector<std::string> lines{list.path + ": " + std::to_string(list.count) + " entries, " +
                                 std::to_string(list.bytesUsed) + " bytes" +
                                 (marks ? ", " + std::to_string(list.markedCount) + " marked of " +
                                              std::to_string(list.markedBytes)
                                        : "") +
                                 (list.noDirectory ? ", no directory" : "")};
  // The walk starts behind slot 0 and follows the next links, so the lines stand in list order and
  // an entry linked in at the wrong place makes two texts differ.
  for (Slot slot = list[0].next; RealForward(list, slot); slot = list[slot].next) {
    // A copy, so that leaving out the mark for the text does not unmark the entry in the list
    // itself.
    DirEntry entry = list[slot];
    if (!marks) entry.marked = false;
    lines.push_back(EntryText(list, entry));
  }
  // These lines come after the entries, so a directory noted as unread on one side of a comparison
  // alone is a difference too.
  for (const UnreadDirectory& unread : list.unread) lines.push_back("unread " + unread.name);
  return lines;
}

// Both lists, the rows shown with their states, the bar and the window.
struct Shown {
  std::vector<std::string> left;
  std::vector<std::string> right;
  std::vector<std::string> rows;
  std::string bar;
};

// Turns the state into texts that own their contents. The test needs that: it takes one picture
// after the batch, reads both sides again into the same state, and then takes the second.
Shown ShownOf(const ProgramState& state) {
  Shown shown{ListText(state.left), ListText(state.right), {}, {}};
  const Comparison& comparison = state.comparison;
  for (const PairedRow& row : comparison.Rows()) {
    // A missing side is two blanks, so a row on the right alone begins with "  R " and a pair with
    // "L R ". The state is written as its number, which is enough to compare two runs.
    shown.rows.push_back(std::string(row.left != kNoEntry ? "L " : "  ") +
                         (row.right != kNoEntry ? "R " : "  ") +
                         std::string(NameOfRow(state.left, state.right, row)) + " state " +
                         std::to_string(static_cast<int>(comparison.StateOf(row))) +
                         (comparison.IsDifference(row) ? " differs" : ""));
  }
  shown.bar = "cursor " + std::to_string(state.view.cursor) + " first " +
              std::to_string(state.view.first) + (state.view.barOn ? " on" : " off");
  return shown;
}

// Four separate EXPECTs, so one run tells whether the lists, the rows or the bar went wrong; the
// first difference does not hide the others.
void ExpectSame(const Shown& applied, const Shown& read) {
  EXPECT_EQ(applied.left, read.left);
  EXPECT_EQ(applied.right, read.right);
  EXPECT_EQ(applied.rows, read.rows);
  EXPECT_EQ(applied.bar, read.bar);
}

// Makes the parent directories first, so a name such as "d/e/y.txt" can be put without a step for
// "d" and "d/e". Files put without a time have the same one on both sides.
void Put(Batch& b, Side side, const std::string& name, const std::string& contents,
         FileTime time = kOldTime) {
  fs::create_directories(fs::path(b.sides.Path(side, name)).parent_path());
  b.sides.Put(side, name, contents, time);
}

using Keys = std::function<void(Batch&)>;

// One run of the first test. The functions are called in the order files, before, run, with the
// sides read between files and before.
struct Case {
  const char* name;
  bool tree = false;
  const char* pattern = "*.*";
  Keys files;                   // on the disk before the sides are read
  Keys run;                     // the batch, by the main loop's keys
  bool applies = true;          // false: the lists cannot tell, both are read again
  // The default does nothing but is callable; the test calls it without asking whether it is set,
  // and an empty std::function would throw.
  Keys before = [](Batch&) {};  // the keys before it
  bool nested = false;          // the right side is the left's directory "sub"
};

// Each case is checked twice. The lists the program shows after the batch are compared with a new
// read of the disk, and the same journal is applied by a direct call to copies of the lists taken
// before the batch.
TEST(ApplyJournal, ListsAndRowsAfterABatchAreThoseAReadGives) {
  // Both times differ from kOldTime by 100 seconds and in their second field, so a file put back
  // by an undo has to get its own time again, not one that is merely near.
  const FileTime later{kOldTime.seconds + 100, 5};
  const FileTime earlier{kOldTime.seconds - 100, 7};
  // One file for each situation: a.txt is on both sides, b.txt on the left alone, z.txt on the
  // right alone, and c.dat does not fit "*.txt". Both texts of a.txt are 5 bytes long, so its size
  // cannot show that it was replaced.
  const Keys threeFiles = [&](Batch& b) {
    Put(b, Side::kLeft, "a.txt", "new a");
    Put(b, Side::kLeft, "b.txt", "only left");
    Put(b, Side::kLeft, "c.dat", "data");
    Put(b, Side::kLeft, ".hidden", "h");
    Put(b, Side::kRight, "a.txt", "old a", earlier);
    Put(b, Side::kRight, "z.txt", "only right", later);
  };
  // "d/e" is missing on the right, so copying "d/e/y.txt" there has to make a directory. "p.txt"
  // is a directory whose name fits "*.txt" while "r.dat" inside it does not.
  const Keys aTree = [&](Batch& b) {
    Put(b, Side::kLeft, "d/x.txt", "x");
    Put(b, Side::kLeft, "d/e/y.txt", "y");
    Put(b, Side::kLeft, "d/e/w.dat", "w");
    Put(b, Side::kLeft, "top.txt", "t");
    Put(b, Side::kLeft, "p.txt/q.txt", "q");
    Put(b, Side::kLeft, "p.txt/r.dat", "r");
    Put(b, Side::kRight, "d/x.txt", "old x", earlier);
    Put(b, Side::kRight, "other.txt", "o");
  };
  // Returns the keys as a function to be run later, so the names are captured by value. The list
  // must not be empty: the bar goes to its first name before all of them are marked.
  const auto markAndPress = [](Side side, std::vector<std::string> names, char key) -> Keys {
    return [side, names, key](Batch& b) {
      b.BarOn(side, names.front());
      b.Mark(side, names);
      b.Keys({TestKey(key)});
    };
  };
  // Like markAndPress but with nothing marked, so the key has just the entry under the bar to work
  // on.
  const auto barAndPress = [](Side side, std::string name, char key) -> Keys {
    return [side, name, key](Batch& b) {
      b.BarOn(side, name);
      b.Keys({TestKey(key)});
    };
  };
  // More names than one thread looks up.
  const Keys manyFiles = [&](Batch& b) {
    // Counting from 10000 keeps every number at five digits, m10000 to m12099, so order by name is
    // order by number. One of the 2100, m10007, is also on the right and gets replaced; the others
    // are new there.
    for (int k = 0; k < 2100; ++k) Put(b, Side::kLeft, "m" + std::to_string(10000 + k), "m");
    Put(b, Side::kRight, "m10007", "old", earlier);
  };
  const Keys markAllAndCopy = [](Batch& b) {
    b.BarOn(Side::kLeft, "m10000");
    // The marks are set in one walk over the list, without the search for a row that b.Mark makes
    // for every name.
    DirList& list = b.state.left;
    for (Slot slot = list[0].next; RealForward(list, slot); slot = list[slot].next) {
      if (list[slot].name.View().starts_with("m")) SetMarked(list, slot, true);
    }
    b.Keys({'C'});
  };
  const Keys undo = [](Batch& b) {
    // The answer is typed ahead, because the question comes up while the U key is still being
    // handled and no code of the test runs in between.
    b.l.program.keyboard.Type("y");
    b.Keys({'U'});
    // A failed ASSERT_EQ leaves just this function; the test goes on to its own checks of the
    // dialogs and the keyboard.
    ASSERT_EQ(b.l.watcher.dialogs.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means
    // that the dialog begins with these words.
    EXPECT_EQ(b.l.watcher.dialogs.front().rfind("WARNING: UNDO", 0), 0u);
    // The test expects no dialog to be left after the run, so the one that belongs to the undo is
    // taken away here.
    b.l.watcher.dialogs.clear();
  };
  // "d" has no partner on the right; stepping into it leaves the right side without a directory
  // until a copy makes one.
  const Keys leftOnlyDirectory = [&](Batch& b) {
    Put(b, Side::kLeft, "d/x.txt", "x");
    Put(b, Side::kLeft, "d/e/y.txt", "y");
    Put(b, Side::kRight, "other.txt", "o");
  };
  // Into "d" on both sides: the right shows NO DIRECTORY.
  const Keys intoD = [](Batch& b) {
    b.BarOn(Side::kLeft, "d");
    (void)EnterPair(b.state, b.l.platform);
  };
  // Marks z.txt, which is on the right alone, before the keys for the left side are run, so the
  // batch meets a mark that is not its own.
  const auto markRight = [](Keys then) -> Keys {
    return [then](Batch& b) {
      b.Mark(Side::kRight, {"z.txt"});
      then(b);
    };
  };
  // The values fill Case in the order of its fields and the rest keep their defaults. In the undo
  // cases the batch to be undone stands in `before` and the undo is the run. The nested cases
  // spell out `applies` and an empty `before` just to reach the last field.
  const std::vector<Case> cases{
      {"copy and replace", false, "*.*", threeFiles,
       markAndPress(Side::kLeft, {"a.txt", "b.txt", ".hidden"}, 'C')},
      {"copy with a mark kept on the other side", false, "*.*", threeFiles,
       markRight(markAndPress(Side::kLeft, {"a.txt", "b.txt"}, 'C'))},
      {"move", false, "*.*", threeFiles, markAndPress(Side::kLeft, {"a.txt", "b.txt"}, 'M')},
      {"delete", false, "*.*", threeFiles, markAndPress(Side::kLeft, {"b.txt", "c.dat"}, 'D')},
      {"delete on the right", false, "*.*", threeFiles,
       markAndPress(Side::kRight, {"a.txt", "z.txt"}, 'D')},
      {"undo of a copy", false, "*.*", threeFiles, undo, true,
       markAndPress(Side::kLeft, {"a.txt", "b.txt"}, 'C')},
      {"undo of a delete", false, "*.*", threeFiles, undo, true,
       markAndPress(Side::kLeft, {"b.txt", "c.dat"}, 'D')},
      {"undo of a move", false, "*.*", threeFiles, undo, true,
       markAndPress(Side::kLeft, {"a.txt", "b.txt"}, 'M')},
      {"copy under a name pattern", false, "*.txt", threeFiles,
       markAndPress(Side::kLeft, {"a.txt", "b.txt"}, 'C')},
      {"a directory copied whole", false, "*.*", aTree, barAndPress(Side::kLeft, "d", 'C')},
      {"a directory moved whole", false, "*.*", aTree, barAndPress(Side::kLeft, "d", 'M')},
      {"a directory copied whole under a name pattern", false, "*.txt", aTree,
       barAndPress(Side::kLeft, "p.txt", 'C')},
      {"tree: copy of rows, their directories made", true, "*.*", aTree,
       markAndPress(Side::kLeft, {"d/e/y.txt", "d/x.txt", "top.txt"}, 'C')},
      {"tree: a directory copied whole", true, "*.*", aTree, barAndPress(Side::kLeft, "d", 'C')},
      {"tree: a directory copied whole under a name pattern", true, "*.txt", aTree,
       barAndPress(Side::kLeft, "d", 'C')},
      {"tree: a directory moved whole", true, "*.*", aTree, barAndPress(Side::kLeft, "d", 'M')},
      {"tree: delete of rows and an emptied directory", true, "*.*", aTree,
       markAndPress(Side::kLeft, {"d/e/w.dat", "d/e/y.txt", "d/e"}, 'D')},
      {"tree: undo of a directory moved whole", true, "*.*", aTree, undo, true,
       barAndPress(Side::kLeft, "d", 'M')},
      {"tree: undo of a delete", true, "*.*", aTree, undo, true,
       markAndPress(Side::kLeft, {"d/e/w.dat", "d/e/y.txt", "d/e"}, 'D')},
      {"a copy that makes the side's own directory is read again", false, "*.*", leftOnlyDirectory,
       markAndPress(Side::kLeft, {"x.txt", "e"}, 'C'), false, intoD},
      {"copy of many files", false, "*.*", manyFiles, markAllAndCopy},
      {"tree: copy of many files", true, "*.*", manyFiles, markAllAndCopy},
      // The right side's directory is a name of the left side's list.
      {"nested sides under a name pattern", false, "*.txt", threeFiles,
       markAndPress(Side::kLeft, {"a.txt", "b.txt"}, 'C'), true, [](Batch&) {}, true},
      // The left side's directory is the right side's "..".
      {"nested sides: a delete on the outer side alone", false, "*.*", threeFiles,
       markAndPress(Side::kLeft, {"b.txt"}, 'D'), true, [](Batch&) {}, true},
      {"tree: nested sides", true, "*.*", threeFiles,
       markAndPress(Side::kLeft, {"a.txt", "b.txt"}, 'M'), true, [](Batch&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Batch b;
    c.files(b);
    // In a nested case the right side is the directory "sub", made empty here. What the case put
    // on Side::kRight lies in the fixture's other directory and is not shown.
    const std::string rightDirectory =
        c.nested ? b.sides.Dir(Side::kLeft) + "sub/" : b.sides.Dir(Side::kRight);
    fs::create_directories(rightDirectory);
    b.Pair::Load(b.sides.Dir(Side::kLeft) + c.pattern, rightDirectory + c.pattern, c.tree);
    // With this off, the copy, move and delete keys run here without a dialog. The undo raises one
    // all the same and answers it itself.
    b.state.safety = false;
    c.before(b);
    // Copied after `before` and ahead of the run, since the run's journal starts from exactly this
    // state. For an undo that means the lists as the first batch left them.
    DirList left = b.state.left;
    DirList right = b.state.right;
    const std::size_t journals = b.state.journals.size();
    c.run(b);
    ASSERT_TRUE(b.l.watcher.dialogs.empty()) << b.l.watcher.dialogs.front();
    ASSERT_TRUE(b.l.program.keyboard.Empty());
    // Exactly one journal more, so back() below is the run's own. An undo adds one too: after a
    // copy there is one, after its undo there are two.
    ASSERT_EQ(b.state.journals.size(), journals + 1);
    // Taken before the sides are read again, as that read replaces what the batch left in the
    // state.
    const Shown applied = ShownOf(b.state);
    ExpectListConsistent(b.state.left);
    ExpectListConsistent(b.state.right);
    // The same journal on the lists as they were, apart from the program's run.
    const bool brought = BringListsUpToDate(b.l.platform.files, b.state.journals.back(), c.tree,
                                            b.state.comparison.Excludes(), left, right);
    // Where false is expected, the program has to fall back to a read by itself, and the
    // comparison below still holds for what it shows.
    EXPECT_EQ(brought, c.applies);

    (void)ReadPairAgain(b.state, b.l.platform);
    ExpectSame(applied, ShownOf(b.state));
    // After a refusal the two copies are not the lists of any state, so they are compared just
    // when the journal was applied.
    if (brought) {
      // The marks are left out because the run sets its own in the program's lists, after these
      // copies were made.
      EXPECT_EQ(ListText(left, false), ListText(b.state.left, false));
      EXPECT_EQ(ListText(right, false), ListText(b.state.right, false));
    }
  }
}

// Journals whose lists only a read can tell.
TEST(ApplyJournal, WhatTheListsCannotTellIsLeftToARead) {
  // One journal of a single step, written by hand. An empty name stands for a path that the step
  // does not have.
  struct Refused {
    const char* name;
    bool tree;
    StepKind kind;
    std::string source;  // below the left side's directory, unless it starts with "/"
    std::string target;
    std::string keptAt;
    MessageCode nextFault = code::kOk;
  };
  const std::vector<Refused> cases{
      {"a directory renamed in the tree view", true, StepKind::kRename, "d", "renamed", ""},
      {"a file kept in a trash below a side", false, StepKind::kDeleteFile, "a.txt", "",
       ".Trash-0/files/a.txt"},
      {"a path under neither side", false, StepKind::kDeleteFile, "/elsewhere/a.txt", "", ""},
      {"a temporary file left behind", false, StepKind::kCopyFile, "a.txt", "b.txt", "",
       code::kAccessDenied},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    Batch b;
    Put(b, Side::kLeft, "a.txt", "a");
    Put(b, Side::kLeft, "d/x.txt", "x");
    b.Pair::Load(b.sides.Dir(Side::kLeft) + "*.*", b.sides.Dir(Side::kRight) + "*.*", c.tree);
    // An empty name stays empty; joined to the directory it would become the path of the side
    // itself.
    const auto full = [&b](const std::string& name) {
      return name.empty() || name.front() == '/' ? name : b.sides.Path(Side::kLeft, name);
    };
    // The rename is really made, after the lists were loaded, so they still name "d". In the other
    // cases the disk stays as it was loaded.
    if (c.kind == StepKind::kRename) fs::rename(full(c.source), full(c.target));
    JournalEntry entry;
    entry.step.kind = c.kind;
    entry.step.source = full(c.source);
    entry.step.target = full(c.target);
    entry.keptAt = full(c.keptAt);
    entry.nextFault = c.nextFault;
    // The step counts as done, so the refusal has to come from its paths, its kind or its fault.
    entry.result = StepResult::kDone;
    Journal journal;
    journal.entries.push_back(entry);
    DirList left = b.state.left;
    DirList right = b.state.right;
    EXPECT_FALSE(BringListsUpToDate(b.l.platform.files, journal, c.tree,
                                    b.state.comparison.Excludes(), left, right));
  }
}

// On another host each name looked up is a round trip: past a few, the side
// is read again (one listing there) instead.
TEST(ApplyJournal, ManyNamesOnARemoteSideAreLeftToARead) {
  // Counts the calls and passes them on to the real files, so the test can tell a refusal made
  // before any name was looked up from one made halfway.
  struct CountingFiles : PosixFiles {
    std::size_t lookups = 0;
    MessageCode Lookup(const std::string& path, FoundEntry& entry) override {
      ++lookups;
      return PosixFiles::Lookup(path, entry);
    }
  };
  // One number of steps on either side of the limit. The 8 below just tells the two runs apart;
  // where the limit lies between 2 and 40 is not checked.
  for (const std::size_t steps : {std::size_t{2}, std::size_t{40}}) {
    SCOPED_TRACE(steps);
    CountingFiles files;
    DirList left;
    // The lists get a path and nothing else; no directory is read. The host before the colon is
    // what makes the right side a remote one.
    left.path = "/here/*.*";
    DirList right;
    right.path = "localhost:/far/*.*";
    Journal journal;
    for (std::size_t at = 0; at < steps; ++at) {
      JournalEntry entry;
      entry.step.kind = StepKind::kCopyFile;
      entry.step.source = "/here/f" + std::to_string(at);
      entry.step.target = "localhost:/far/f" + std::to_string(at);
      entry.result = StepResult::kDone;
      journal.entries.push_back(entry);
    }
    const bool brought = BringListsUpToDate(files, journal, false, ExcludePatterns{}, left, right);
    if (steps > 8) {
      EXPECT_FALSE(brought);
      // Refusing after some lookups would cost those round trips and the listing as well, so the
      // decision has to come first.
      EXPECT_EQ(files.lookups, 0u);
    } else {
      // At least one lookup for each step; more are allowed. Whether these lists could be brought
      // up to date is not checked.
      EXPECT_GE(files.lookups, steps);
    }
  }
}

}  // namespace
}  // namespace sidewise::testing
