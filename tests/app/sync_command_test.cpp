// ">", "<" and "Y" by the main loop's keys on real directories, in both
// views: the preview's keys, the disk afterwards held to `diff -r`, the
// summary line, and undo of the whole command.

#include "app/sync_command.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/app/pair_fixture.h"
#include "tests/app/progress_watch.h"
#include "tests/fakes/child_process.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;

// What `diff -r` says of the two directories: empty when they are alike.
std::string DiffOf(const std::string& left, const std::string& right) {
  const std::string command = "diff -r '" + left + "' '" + right + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 512> buffer{};
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) out += buffer.data();
  // The sides' own paths out, so that a test reads names.
  for (const std::string& dir : {left, right}) {
    for (std::size_t at = out.find(dir); at != std::string::npos; at = out.find(dir)) {
      out.replace(at, dir.size(), dir == left ? "L" : "R");
    }
  }
  return out;
}

struct Sync : Pair {
  Sides sides;

  [[nodiscard]] std::string Dir(Side side) const {
    const std::string dir = sides.Dir(side);
    return dir.substr(0, dir.size() - 1);
  }
  void Load(bool trees) {
    Pair::Load(sides.Dir(Side::kLeft) + "*.*", sides.Dir(Side::kRight) + "*.*", trees);
  }
  void Put(Side side, const std::string& name, const std::string& contents,
           FileTime time = kOldTime) {
    fs::create_directories(fs::path(sides.Path(side, name)).parent_path());
    sides.Put(side, name, contents, time);
  }
  // The preview's keys, then the main screen's key.
  void Run(TestKey key, const std::string& previewKeys) {
    loaded.program.keyboard.Type(previewKeys);
    Keys({key});
  }
  [[nodiscard]] std::string Diff() const { return DiffOf(Dir(Side::kLeft), Dir(Side::kRight)); }
  [[nodiscard]] std::string DetailRow() const {
    return Trimmed(loaded.program.Text(1, state.layout.detailRow, kScreenColumns));
  }
};

constexpr FileTime kLater{kOldTime.seconds + 1000, 0};

// Every way a source differs from its target, with `from` the source side:
// entries only there (a file, a directory with its tree), an older target, a
// pair of one date and two sizes, a file against a directory both ways,
// entries only on the target (a file, a directory with a tree), and a pair of
// directories that differ below (compared entry by entry in the directory view).
void PutDifferences(Sync& s, Side from) {
  const Side to = OtherSide(from);
  s.Put(from, "fresh.txt", "fresh");
  s.Put(from, "newdir/deep/x.txt", "x");
  s.Put(from, "older.txt", "new contents", kLater);
  s.Put(to, "older.txt", "old");
  s.Put(from, "sizes.txt", "longer one");
  s.Put(to, "sizes.txt", "short");
  s.Put(from, "kind", "a file here");
  s.Put(to, "kind/inside.txt", "a directory there");
  s.Put(from, "kind2/in.txt", "a directory here");
  s.Put(to, "kind2", "a file there");
  s.Put(to, "extra.txt", "only on the target");
  s.Put(to, "gone/deeper/y.txt", "y");
  s.Put(from, "both/changed.txt", "changed", kLater);
  s.Put(to, "both/changed.txt", "before");
  s.Put(from, "both/new.txt", "new");
  s.Put(to, "both/extra.txt", "extra");
  s.Put(from, "same.txt", "same");
  s.Put(to, "same.txt", "same");
}

TEST(SyncCommand, AMirrorLeavesNoDifferenceAndAnUpdateOnlyTheTargetsExtraEntries) {
  struct Case {
    const char* name;
    bool trees;
    char key;
    bool update;
  };
  const Case cases[] = {
      {"> in the directory view", false, '>', false},
      {"< in the directory view", false, '<', false},
      {"> in the tree view", true, '>', false},
      {"< in the tree view", true, '<', false},
      {"> as an update", false, '>', true},
      {"< as an update in the tree view", true, '<', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sync s;
    const Side from = c.key == '>' ? Side::kLeft : Side::kRight;
    PutDifferences(s, from);
    s.Load(c.trees);
    s.Run(c.key, c.update ? "u\r" : "\r");
    const std::string target = from == Side::kLeft ? "R" : "L";
    if (c.update) {
      // Only the extra entries, the directories against files kept as they were.
      EXPECT_NE(s.Diff().find("Only in " + target + ": extra.txt"), std::string::npos) << s.Diff();
      EXPECT_NE(s.Diff().find("Only in " + target + ": gone"), std::string::npos);
      EXPECT_NE(s.Diff().find("Only in " + target + "/both: extra.txt"), std::string::npos)
          << s.Diff();
      EXPECT_TRUE(fs::is_directory(s.sides.Path(OtherSide(from), "kind")));
      EXPECT_EQ(s.DetailRow().rfind("update: copied", 0), 0u) << s.DetailRow();
    } else {
      EXPECT_EQ(s.Diff(), "");
      EXPECT_EQ(s.DetailRow().rfind("mirror: copied", 0), 0u) << s.DetailRow();
    }
    EXPECT_TRUE(fs::is_regular_file(s.sides.Path(OtherSide(from), "newdir/deep/x.txt")));
  }
}

// More pairs of directories than are read at once, each differing below and
// some with a pair of directories of their own.
TEST(SyncCommand, AMirrorOfManyPairsOfDirectoriesComparesEachBelow) {
  Sync s;
  for (int k = 0; k < 600; ++k) {
    const std::string dir = "d" + std::to_string(1000 + k);
    s.Put(Side::kLeft, dir + "/new.txt", "new");
    s.Put(Side::kRight, dir + "/gone.txt", "gone");
    if (k % 100 == 0) {
      s.Put(Side::kLeft, dir + "/in/changed.txt", "changed", kLater);
      s.Put(Side::kRight, dir + "/in/changed.txt", "before");
    }
  }
  s.Load(false);
  s.Run('>', "\r");
  EXPECT_EQ(s.Diff(), "");
  EXPECT_EQ(s.DetailRow().rfind("mirror: copied 600 files, replaced 6, deleted 600 files", 0), 0u)
      << s.DetailRow();
}

TEST(SyncCommand, ANewerTargetIsLeftOutUntilTakenIn) {
  for (const bool takenIn : {false, true}) {
    SCOPED_TRACE(takenIn ? "A takes it in" : "left out");
    Sync s;
    s.Put(Side::kLeft, "note.txt", "older source");
    s.Put(Side::kRight, "note.txt", "newer target", kLater);
    s.Put(Side::kLeft, "fresh.txt", "fresh");
    s.Load(false);
    s.Run('>', takenIn ? "a\r" : "\r");
    std::ifstream in(s.sides.Path(Side::kRight, "note.txt"));
    const std::string now((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(now, takenIn ? "older source" : "newer target");
    EXPECT_TRUE(fs::exists(s.sides.Path(Side::kRight, "fresh.txt")));
  }
}

TEST(SyncCommand, EscInThePreviewWritesNothing) {
  Sync s;
  PutDifferences(s, Side::kLeft);
  s.Load(false);
  const std::string before = s.sides.Disk();
  s.Run('>', "\x1b");
  EXPECT_EQ(s.sides.Disk(), before);
  s.Run('Y', "\x1b");
  EXPECT_EQ(s.sides.Disk(), before);
}

TEST(SyncCommand, BothWaysLeaveOnlyTheConflictsUntilTheirWayIsPicked) {
  for (const bool trees : {false, true}) {
    SCOPED_TRACE(trees ? "tree view" : "directory view");
    Sync s;
    s.Put(Side::kLeft, "left-only.txt", "l");
    s.Put(Side::kRight, "right-only/r.txt", "r");
    s.Put(Side::kLeft, "left-newer.txt", "new", kLater);
    s.Put(Side::kRight, "left-newer.txt", "old");
    s.Put(Side::kLeft, "sub/right-newer.txt", "old");
    s.Put(Side::kRight, "sub/right-newer.txt", "newer", kLater);
    s.Put(Side::kLeft, "conflict.txt", "one date, left");
    s.Put(Side::kRight, "conflict.txt", "one date, right side");
    s.Load(trees);
    s.Run('Y', "\r");
    EXPECT_EQ(s.Diff(), "diff -r L/conflict.txt R/conflict.txt\n1c1\n< one date, left\n"
                        "\\ No newline at end of file\n---\n> one date, right side\n"
                        "\\ No newline at end of file\n");
    EXPECT_EQ(s.DetailRow().rfind("both ways: copied", 0), 0u) << s.DetailRow();
    // The conflict's row is the last: End, then its way, then Enter.
    s.loaded.program.keyboard.Key(KeyName::kEnd);
    s.Run('Y', "<\r");
    EXPECT_EQ(s.Diff(), "");
    std::ifstream in(s.sides.Path(Side::kLeft, "conflict.txt"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "one date, right side");
  }
}

// A plan over many entries says how far it got, and Esc stops it with
// nothing written, in both views.
TEST(SyncCommand, EscWhileALargePlanIsMadeWritesNothing) {
  for (const bool trees : {false, true}) {
    SCOPED_TRACE(trees ? "tree view" : "directory view");
    Sync s;
    for (int k = 0; k < 800; ++k) s.Put(Side::kLeft, "d/f" + std::to_string(1000 + k), "x");
    s.Put(Side::kRight, "extra.txt", "only on the right");
    s.Load(trees);
    const std::string before = s.sides.Disk();
    SteppingClock clock;
    ProgressRowWatcher rows{s.loaded.watcher, s.loaded.program};
    Platform platform{s.loaded.program.display, rows, s.loaded.program.mouse, clock,
                      s.loaded.program.files, s.loaded.program.printer, s.loaded.program.editor,
                      s.loaded.program.trash};
    s.loaded.program.keyboard.Raw(27);    // Esc while it looks
    s.loaded.program.keyboard.Type("x");  // closes the message
    HandleKey(s.state, platform, s.selection, '>');
    ASSERT_FALSE(rows.lines.empty());
    const std::string& line = rows.lines.front();
    EXPECT_EQ(line.rfind("LOOKING AT 5", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(" ENTRIES  (Esc stops)")) << line;
    EXPECT_EQ(s.loaded.watcher.dialogs, std::vector<std::string>{"ERROR: COPY STOPPED"});
    EXPECT_EQ(s.sides.Disk(), before);
    EXPECT_TRUE(s.loaded.program.keyboard.Empty());
  }
}

TEST(SyncCommand, EqualsInThePreviewComparesThePairsOfOneDateAndSizeFirst) {
  Sync s;
  s.Put(Side::kLeft, "looks.txt", "abc");
  s.Put(Side::kRight, "looks.txt", "xyz");
  s.Load(false);
  s.Run('>', "=\r");
  EXPECT_EQ(s.Diff(), "");
}

// The steps left out before "=" stay out in the plan made anew, and so does
// a conflict's way picked before it.
TEST(SyncCommand, EqualsInThePreviewKeepsTheStepsLeftOutAndTheWaysPicked) {
  for (const char key : {'>', 'Y'}) {
    SCOPED_TRACE(std::string(1, key));
    Sync s;
    s.Put(Side::kLeft, "a-fresh.txt", "fresh");
    s.Put(Side::kLeft, "b-conflict.txt", "one date, left");
    s.Put(Side::kRight, "b-conflict.txt", "one date, right side");
    s.Put(Side::kLeft, "c-looks.txt", "abc");
    s.Put(Side::kRight, "c-looks.txt", "xyz");
    s.Load(false);
    // The first step is the fresh file's copy: out; then the conflict's row
    // (the last) takes the left's way, or in a mirror its replace goes out.
    s.loaded.program.keyboard.Type(" ");
    s.loaded.program.keyboard.Key(KeyName::kEnd);
    s.Run(key, key == 'Y' ? ">=\r" : " =\r");
    EXPECT_FALSE(fs::exists(s.sides.Path(Side::kRight, "a-fresh.txt")));
    std::ifstream conflict(s.sides.Path(Side::kRight, "b-conflict.txt"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(conflict)), {}),
              key == 'Y' ? "one date, left" : "one date, right side");
    std::ifstream looks(s.sides.Path(Side::kRight, "c-looks.txt"));
    // Both ways leave a conflict found by "=" alone until its way is picked.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(looks)), {}), key == 'Y' ? "xyz" : "abc");
  }
}

TEST(SyncCommand, UndoTakesAWholeMirrorBack) {
  Sync s;
  PutDifferences(s, Side::kLeft);
  s.Load(false);
  // Both sides as they were, kept beside them.
  const std::string kept = s.sides.Root() + "/kept";
  fs::create_directories(kept);
  fs::copy(s.Dir(Side::kLeft), kept + "/left", fs::copy_options::recursive);
  fs::copy(s.Dir(Side::kRight), kept + "/right", fs::copy_options::recursive);
  s.Run('>', "\r");
  ASSERT_EQ(s.Diff(), "");
  s.Run('U', "y");
  EXPECT_EQ(DiffOf(kept + "/left", s.Dir(Side::kLeft)), "");
  EXPECT_EQ(DiffOf(kept + "/right", s.Dir(Side::kRight)), "");
}

// Excluded entries at every depth: never listed, copied or deleted, by a
// mirror in either view or by C on a directory copied whole.
TEST(SyncCommand, ExcludedEntriesAreNeverCopiedOrDeletedAndTheSummaryCountsThem) {
  struct Case {
    const char* name;
    bool trees;
    char key;
    const char* counted;  // what the summary says of the entries left out
  };
  const Case cases[] = {
      // The right's own object file below a directory it deletes counts too.
      {"> in the directory view", false, '>', ", 4 excluded,"},
      {"> in the tree view", true, '>', ", 4 excluded,"},
      {"C on a directory", false, 'C', "left out 3 excluded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sync s;
    s.state.settings.exclude = {".git", "*.o", "build/"};
    s.state.comparison.SetExcludes(ExcludePatterns(s.state.settings.exclude));
    s.Put(Side::kLeft, "proj/main.c", "c");
    s.Put(Side::kLeft, "proj/main.o", "object");
    s.Put(Side::kLeft, "proj/.git/HEAD", "ref");
    s.Put(Side::kLeft, "proj/sub/build/out", "built");
    s.Put(Side::kLeft, "proj/sub/x.c", "x");
    s.Put(Side::kLeft, "top.o", "object");
    s.Put(Side::kRight, "old/kept.o", "the right's own object");  // only on the right
    s.Put(Side::kRight, "old/gone.txt", "gone");
    s.Load(c.trees);
    EXPECT_NE(s.loaded.program.Row(s.state.layout.helpRow).find("3 patterns left out"),
              std::string::npos)
        << s.loaded.program.Row(s.state.layout.helpRow);
    if (c.key == 'C') {
      s.state.safety = false;
      s.BarOn(Side::kLeft, "proj");
      s.Keys({'C'});
    } else {
      s.Run(c.key, "\r");
    }
    const std::string right = s.sides.Dir(Side::kRight);
    EXPECT_TRUE(fs::exists(right + "proj/main.c"));
    EXPECT_TRUE(fs::exists(right + "proj/sub/x.c"));
    EXPECT_FALSE(fs::exists(right + "proj/main.o"));
    EXPECT_FALSE(fs::exists(right + "proj/.git"));
    EXPECT_FALSE(fs::exists(right + "proj/sub/build"));
    EXPECT_FALSE(fs::exists(right + "top.o"));
    EXPECT_NE(s.DetailRow().find(c.counted), std::string::npos) << s.DetailRow();
    if (c.key == '>') {
      // The right's own excluded file stays, and so does its directory.
      EXPECT_TRUE(fs::exists(right + "old/kept.o"));
      EXPECT_FALSE(fs::exists(right + "old/gone.txt"));
    }
  }
}

// The right side on a small file system that fills half way through: the
// summary names the fault, what could be copied is there, and undo takes
// back what the mirror did.
TEST(SyncCommand, AFullDiskHalfWayIsSaidAndUndoTakesBackWhatWasDone) {
  for (const bool trees : {false, true}) {
    SCOPED_TRACE(trees ? "tree view" : "directory view");
    const ChildReport report = RunInChild([trees]() -> std::string {
      Sync s;
      if (std::string why = EnterPrivateMounts(); !why.empty()) return "SKIP " + why;
      if (mount("tmpfs", s.Dir(Side::kRight).c_str(), "tmpfs", 0, "size=64k,mode=1777") != 0) {
        return "SKIP mount tmpfs";
      }
      s.Put(Side::kLeft, "a.bin", std::string(16 * 1024, 'a'));
      s.Put(Side::kLeft, "b.bin", std::string(100 * 1024, 'b'));
      s.Put(Side::kLeft, "c.bin", std::string(8 * 1024, 'c'));
      s.Load(trees);
      s.Run('>', "\r");
      std::string out = s.DetailRow() + "\n";
      for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
        out += std::string(name) +
               (fs::exists(s.sides.Path(Side::kRight, name)) ? " there\n" : " not there\n");
      }
      s.Run('U', "yy");  // no trash on the small file system: its copies go for good
      for (const std::string& dialog : s.loaded.watcher.dialogs) out += dialog + "\n";
      out += "after undo: " +
             std::to_string(std::distance(fs::directory_iterator(s.Dir(Side::kRight)),
                                          fs::directory_iterator{})) +
             " entries\n";
      return out;
    });
    ASSERT_TRUE(report.finished);
    if (report.text.rfind("SKIP", 0) == 0) GTEST_SKIP() << report.text;
    EXPECT_EQ(report.text,
              "mirror: copied 2 files, deleted 0 files, failed 1: DISK FULL (b.bin)\n"
              "a.bin there\nb.bin not there\nc.bin there\n"
              "WARNING: UNDO: REMOVE 2 COPIES?\nWARNING: NO TRASH HERE: DELETE FOR GOOD?\n"
              "after undo: 0 entries\n");
  }
}

TEST(SyncCommand, SidesAlikeSayThereIsNothingToDo) {
  Sync s;
  s.Put(Side::kLeft, "a.txt", "a");
  s.Put(Side::kRight, "a.txt", "a");
  s.Load(false);
  s.Run('A', "");  // the contents found the same: nothing is left to compare
  const std::string before = s.sides.Disk();
  s.Run('>', "");
  EXPECT_EQ(s.DetailRow(), "nothing to do: the sides are alike");
  EXPECT_EQ(s.sides.Disk(), before);
}

}  // namespace
}  // namespace sidewise::testing
