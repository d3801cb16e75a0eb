// The tree view on a program in memory: "T" and back, the rows of both trees,
// the keys that read in it, a reading stopped with Esc, and the operations
// on tree rows.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/enter_pair.h"
#include "app/start_up.h"
#include "tests/fakes/test_keys.h"
#include "tests/app/pair_fixture.h"
#include "tests/app/start_harness.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;

std::string DetailRow(const Pair& p) {
  return p.loaded.program.Row(p.state.layout.detailRow);
}

// css/style.css on both sides, a subtree on each side alone, a file each.
void TwoSites(Pair& p) {
  p.tree.File("l/css/style.css", "body");
  p.tree.File("l/css/x/y.txt", "y");
  p.tree.File("l/index.html", "i");
  p.tree.File("r/css/style.css", "body");
  p.tree.File("r/img/logo.png", "png");
  p.tree.File("r/index.html", "i");
  for (const char* same : {"css", "css/style.css", "index.html"}) {
    SetTime(p.tree.Path("l/") + same, kOldTime);
    SetTime(p.tree.Path("r/") + same, kOldTime);
  }
}

TEST(TreeView, TSwitchesToBothTreesPairedByPathAndBackWithTheBarOnItsName) {
  Pair p;
  TwoSites(p);
  p.Load(p.tree.Path("l") + "/*.*", p.tree.Path("r") + "/*.*");
  p.BarOn(Side::kRight, "css");

  p.Keys({'T'});
  EXPECT_TRUE(p.state.comparison.TreeView());
  EXPECT_EQ(p.Names(Side::kLeft),
            (Names{"css", "css/style.css", "css/x", "css/x/y.txt", "index.html"}));
  EXPECT_EQ(p.Names(Side::kRight),
            (Names{"css", "css/style.css", "img", "img/logo.png", "index.html"}));
  EXPECT_EQ(p.state.rows.size(), 7U);  // a row each for css/x, css/x/y.txt, img, img/logo.png
  EXPECT_EQ(p.BarName(), "css");
  EXPECT_EQ(p.Count(Side::kLeft), "5");
  ExpectViewConsistent(p.loaded.program, &p.selection);

  // The rows that differ, and the next of them, as in the directories.
  p.Keys({'V'});
  // The four that differ, and "css" above two of them as their header.
  EXPECT_EQ(p.state.rows.size(), 5U);
  p.Keys({key::kLeft, key::kHome, 'N'});
  EXPECT_EQ(p.BarName(), "css/x") << "N passes over the header";
  p.Keys({'N'});
  EXPECT_EQ(p.BarName(), "css/x/y.txt");
  p.Keys({'B', 'v'});
  EXPECT_EQ(p.BarName(), "css/x");
  EXPECT_EQ(p.state.rows.size(), 7U);

  // The detail line names the whole path; the directories' view takes the
  // bar to the directory that holds it.
  p.BarOn(Side::kRight, "img/logo.png");
  EXPECT_EQ(DetailRow(p).rfind("img/logo.png  3 bytes", 0), 0U) << DetailRow(p);
  p.Keys({'t'});
  EXPECT_FALSE(p.state.comparison.TreeView());
  EXPECT_EQ(p.Names(Side::kRight), (Names{".", "..", "css", "img", "index.html"}));
  EXPECT_EQ(p.BarName(), "img");
  ExpectViewConsistent(p.loaded.program, &p.selection);
}

// V in the tree view keeps the directory rows above each difference as its
// headers: passed over by N, not counted by the label, never marked by "*".
TEST(TreeView, OnlyDifferencesKeepTheirDirectoriesAboveAsHeaders) {
  Pair p;
  const std::string l = p.tree.Dir("l");
  const std::string r = p.tree.Dir("r");
  for (const std::string& side : {l, r}) {
    p.tree.File(side.substr(p.tree.Path().size() + 1) + "/a/b/same.txt", "same");
    p.tree.File(side.substr(p.tree.Path().size() + 1) + "/a/other/same.txt", "same");
    p.tree.File(side.substr(p.tree.Path().size() + 1) + "/top.txt", "same");
  }
  p.tree.File("l/a/b/deep/new.txt", "only on the left");
  for (const char* name : {"a", "a/b", "a/b/same.txt", "a/other", "a/other/same.txt", "top.txt"}) {
    for (const std::string& side : {l, r}) SetTime(side + "/" + name, kOldTime);
  }
  p.Load(l + "/*.*", r + "/*.*", true);
  p.Keys({'V'});
  EXPECT_EQ(p.Names(Side::kLeft), (Names{"a", "a/b", "a/b/deep", "a/b/deep/new.txt"}));
  EXPECT_NE(p.loaded.program.Row(p.state.layout.helpRow).find("2 of 8 differ"), std::string::npos)
      << p.loaded.program.Row(p.state.layout.helpRow);
  p.BarOn(Side::kLeft, "a");
  p.Keys({'N'});
  EXPECT_EQ(p.BarName(), "a/b/deep");
  p.Keys({'*'});
  EXPECT_EQ(p.state.left.markedCount, 2u) << "the headers are never marked";
  ExpectViewConsistent(p.loaded.program, &p.selection);
}

TEST(TreeView, ReadsAgainEntersADirectoryRowAndGoesBackInTheTree) {
  Pair p;
  TwoSites(p);
  p.Load(p.tree.Path("l") + "/*.css", p.tree.Path("r") + "/*.css", true);
  // The pattern picks the files; the directories stay.
  EXPECT_EQ(p.Names(Side::kLeft), (Names{"css", "css/style.css", "css/x"}));

  p.tree.File("l/css/x/z.css", "z");
  p.BarOn(Side::kLeft, "css/x");
  p.Keys({key::kCtrlR});
  EXPECT_EQ(p.Names(Side::kLeft), (Names{"css", "css/style.css", "css/x", "css/x/z.css"}));
  EXPECT_EQ(p.BarName(), "css/x");

  p.Keys({key::kCtrlPgDn});
  EXPECT_TRUE(p.state.comparison.TreeView());
  EXPECT_EQ(p.state.left.path, p.tree.Path("l") + "/css/x/*.css");
  EXPECT_EQ(p.Names(Side::kLeft), (Names{"z.css"}));
  EXPECT_EQ(p.Count(Side::kRight), "NO DIRECTORY");

  p.Keys({key::kBackspace});
  EXPECT_EQ(p.state.left.path, p.tree.Path("l") + "/css/*.css");
  EXPECT_EQ(p.Names(Side::kLeft), (Names{"style.css", "x", "x/z.css"}));
  EXPECT_EQ(p.BarName(), "x");
  ExpectViewConsistent(p.loaded.program, &p.selection);
}

TEST(TreeView, CopiesRenamesAndDeletesTreeRows) {
  Pair p;
  TwoSites(p);
  p.tree.File("l/css/print.css", "print");
  p.tree.File("l/new/deep.txt", "deep");
  p.tree.File("r/css/extra.css", "extra");
  p.Load(p.tree.Path("l") + "/*.*", p.tree.Path("r") + "/*.*", true);
  p.state.safety = false;

  // Copied to the same path on the other side, where its directory is.
  p.BarOn(Side::kLeft, "css/print.css");
  p.Keys({'C'});
  EXPECT_EQ(ReadFile(p.tree.Path("r/css/print.css")), "print");
  EXPECT_EQ(p.loaded.Row(Side::kRight, "css/print.css"), p.selection.row);
  ExpectViewConsistent(p.loaded.program, &p.selection);

  // The detail line keeps a long path whole, the other fields giving way whole.
  const std::string longPath = "css/a-directory-of-a-rather-long-name/and-a-file-below-it.css";
  p.tree.File("l/" + longPath, "long");
  p.Keys({key::kCtrlR});
  p.BarOn(Side::kLeft, "css/a-directory-of-a-rather-long-name");
  p.Keys({key::kDown});
  EXPECT_EQ(DetailRow(p).rfind(longPath + "  - left only", 0), 0U) << DetailRow(p);

  // Moved the same way, and edited where it is.
  p.BarOn(Side::kRight, "css/extra.css");
  p.Keys({'M'});
  EXPECT_EQ(ReadFile(p.tree.Path("l/css/extra.css")), "extra");
  EXPECT_FALSE(fs::exists(p.tree.Path("r/css/extra.css")));
  ExpectViewConsistent(p.loaded.program, &p.selection);
  p.BarOn(Side::kLeft, "css/extra.css");
  p.Keys({'E'});
  EXPECT_EQ(p.loaded.program.editor.paths, (Names{p.tree.Path("l/css/extra.css")}));

  // A directory the other side lacks is made on the way, and shows.
  p.BarOn(Side::kLeft, "new/deep.txt");
  p.Keys({'C'});
  EXPECT_TRUE(p.loaded.watcher.dialogs.empty());
  EXPECT_EQ(ReadFile(p.tree.Path("r/new/deep.txt")), "deep");
  EXPECT_NE(p.loaded.Row(Side::kRight, "new"), 0);
  EXPECT_EQ(p.loaded.Row(Side::kRight, "new/deep.txt"), p.selection.row);
  ExpectViewConsistent(p.loaded.program, &p.selection);

  // Renamed within its directory: the box shows the last part of the path.
  p.BarOn(Side::kLeft, "css/print.css");
  p.loaded.program.keyboard.Type("paper.css");
  p.loaded.program.keyboard.Add(key::kEnter);
  p.Keys({'R'});
  EXPECT_TRUE(fs::exists(p.tree.Path("l/css/paper.css")));
  EXPECT_EQ(p.loaded.Row(Side::kLeft, "css/print.css"), 0);
  EXPECT_NE(p.loaded.Row(Side::kLeft, "css/paper.css"), 0);
  ExpectViewConsistent(p.loaded.program, &p.selection);
  // A new name with "/" would leave the directory: refused.
  p.loaded.program.keyboard.Type("../out.css");
  p.loaded.program.keyboard.Add(key::kEnter);
  p.loaded.program.keyboard.Add(key::kEnter);
  p.BarOn(Side::kLeft, "css/paper.css");
  p.Keys({'R'});
  EXPECT_EQ(p.loaded.watcher.dialogs.size(), 1U);
  EXPECT_TRUE(fs::exists(p.tree.Path("l/css/paper.css")));

  // A directory renamed takes its whole subtree along.
  p.BarOn(Side::kLeft, "css/x");
  p.loaded.program.keyboard.Type("xs");
  p.loaded.program.keyboard.Add(key::kEnter);
  p.Keys({'R'});
  EXPECT_NE(p.loaded.Row(Side::kLeft, "css/xs/y.txt"), 0);
  EXPECT_EQ(p.loaded.Row(Side::kLeft, "css/x/y.txt"), 0);
  ExpectViewConsistent(p.loaded.program, &p.selection);

  // Deleted as an entry: the file, then its directory once empty.
  p.BarOn(Side::kLeft, "css/xs/y.txt");
  p.Keys({'D'});
  EXPECT_FALSE(fs::exists(p.tree.Path("l/css/xs/y.txt")));
  p.BarOn(Side::kLeft, "css/xs");
  p.Keys({'D'});
  EXPECT_FALSE(fs::exists(p.tree.Path("l/css/xs")));
  EXPECT_EQ(p.loaded.Row(Side::kLeft, "css/xs"), 0);
  ExpectViewConsistent(p.loaded.program, &p.selection);
}

// An entry brought up to what its file holds now (after an edit, or found
// changed by a delete or a copy) keeps its path in the tree.
TEST(TreeView, AnEntryRefreshedFromItsFileKeepsItsPath) {
  Pair p;
  for (const std::string name : {"a", "b", "c"}) p.tree.File("l/css/" + name + ".css", name);
  p.tree.File("r/css/keep", "k");
  p.Load(p.tree.Path("l") + "/*.*", p.tree.Path("r") + "/*.*", true);
  p.state.safety = false;
  const Names before{"css", "css/a.css", "css/b.css", "css/c.css"};

  p.loaded.program.editor.outcome = EditOutcome::kSaved;
  p.loaded.program.editor.onRun = [](const std::string& path) { std::ofstream(path) << "edited"; };
  p.BarOn(Side::kLeft, "css/a.css");
  p.Keys({'E'});
  EXPECT_EQ(p.Names(Side::kLeft), before);
  EXPECT_EQ(p.BarName(), "css/a.css");

  // Changed since the reading: the delete shows the file as it is instead.
  p.tree.File("l/css/b.css", "changed");
  p.BarOn(Side::kLeft, "css/b.css");
  p.loaded.program.keyboard.Add(key::kEnter);
  p.Keys({'D'});
  EXPECT_TRUE(fs::exists(p.tree.Path("l/css/b.css")));
  EXPECT_EQ(p.Names(Side::kLeft), before);

  // Changed since the reading: the copy takes the file as it is.
  p.tree.File("l/css/c.css", "changed too");
  p.BarOn(Side::kLeft, "css/c.css");
  p.Keys({'C'});
  EXPECT_EQ(ReadFile(p.tree.Path("r/css/c.css")), "changed too");
  EXPECT_EQ(p.Names(Side::kLeft), before);
  EXPECT_EQ(p.Names(Side::kRight), (Names{"css", "css/c.css", "css/keep"}));
  ExpectViewConsistent(p.loaded.program, &p.selection);
}

// Every directory search takes a while, so that reading a tree of many
// directories takes seconds.
class SlowFiles : public PosixFiles {
 public:
  MessageCode FindFirst(const std::string& pattern, std::uint8_t mask, FoundEntry& first,
                        std::unique_ptr<DirectorySearch>& search) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return PosixFiles::FindFirst(pattern, mask, first, search);
  }
};

// A clock a tick further on at each look.
class TickingClock : public FakeClock {
 public:
  std::uint32_t Ticks() override { return ++ticks; }
};

TEST(TreeView, EscStopsALongReadingAndNothingChanges) {
  Pair p;
  for (int i = 0; i < 200; ++i) p.tree.Dir("l/d" + std::to_string(i));
  p.tree.File("r/only", "o");
  p.Load(p.tree.Path("l") + "/*.*", p.tree.Path("r") + "/*.*");
  p.BarOn(Side::kRight, "..");
  const std::string before = ProgramSnapshot(p.loaded.program);
  SlowFiles slow;
  TickingClock clock;
  TestProgram& program = p.loaded.program;
  Platform platform{program.display, program.keyboard, program.mouse, clock, slow,
                    program.printer, program.editor, program.trash};

  program.keyboard.Add(key::kEsc);
  HandleKey(p.state, platform, p.selection, 'T');
  EXPECT_FALSE(p.state.comparison.TreeView());
  EXPECT_TRUE(program.keyboard.Empty());
  EXPECT_EQ(DetailRow(p).rfind("Reading stopped: nothing changed", 0), 0U) << DetailRow(p);
  ShowDetail(p.state, p.selection);
  EXPECT_EQ(ProgramSnapshot(program), before);

  // Started in the tree view (--tree), a stopped reading shows the directories.
  program.keyboard.Add(key::kEsc);
  p.state.comparison.SetTreeView(true);
  ReadSides(p.state, platform);
  EXPECT_FALSE(p.state.comparison.TreeView());
  EXPECT_EQ(p.state.left.count, 202);
}

TEST(TreeView, ADirectoryItCannotReadIsCountedAndSaysWhyOnTheDetailLine) {
  Pair p;
  TwoSites(p);
  p.tree.File("l/locked/secret", "s");
  ASSERT_EQ(chmod(p.tree.Path("l/locked").c_str(), 0), 0);
  const ChildReport report = RunInChild([&]() -> std::string {
    if (geteuid() == 0 && !BecomeNobody()) return "no unprivileged user";
    p.Load(p.tree.Path("l") + "/*.*", p.tree.Path("r") + "/*.*");
    p.BarOn(Side::kLeft, "locked");
    p.Keys({'T'});
    std::string text = DetailRow(p) + "\n";
    p.BarOn(Side::kLeft, "locked");
    return text + DetailRow(p) + "\n" + std::to_string(p.Names(Side::kLeft).size());
  });
  ASSERT_EQ(chmod(p.tree.Path("l/locked").c_str(), 0755), 0);
  ASSERT_TRUE(report.finished);
  EXPECT_EQ(report.text.rfind("1 directory could not be read  ", 0), 0U) << report.text;
  EXPECT_NE(report.text.find("\nlocked  "), std::string::npos) << report.text;
  EXPECT_NE(report.text.find("directory, not read: FILE ACCESS DENIED  - left only"),
            std::string::npos)
      << report.text;
  EXPECT_EQ(report.text.substr(report.text.rfind('\n') + 1), "6");
}

// Started in the tree view (--tree), the first screen says what it could not
// read, or that Esc stopped the reading and the directories show instead.
TEST(TreeView, StartedInTheTreeTheFirstScreenSaysWhatTheReadingLeft) {
  TempTree tree;
  tree.File("l/locked/secret", "s");
  tree.File("r/only", "o");
  ASSERT_EQ(chmod(tree.Path("l/locked").c_str(), 0), 0);
  const ChildReport report = RunInChild([&]() -> std::string {
    if (geteuid() == 0 && !BecomeNobody()) return "no unprivileged user";
    StartHarness h(tree.Path());
    h.state.settings.startInTree = true;
    h.keyboard.Add(key::kEsc);
    (void)RunProgram(h.state, h.platform, {tree.Path("l"), tree.Path("r")});
    if (h.keyboard.screens.empty()) return "no key read";
    return h.keyboard.screens.front().RowText(h.state.layout.detailRow);
  });
  ASSERT_EQ(chmod(tree.Path("l/locked").c_str(), 0755), 0);
  ASSERT_TRUE(report.finished);
  EXPECT_EQ(report.text.rfind("1 directory could not be read  ", 0), 0U) << report.text;

  for (int i = 0; i < 200; ++i) tree.Dir("l/d" + std::to_string(i));
  StartHarness h(tree.Path());
  SlowFiles slow;
  TickingClock clock;
  Platform platform{h.program.display, h.keyboard, h.mouse, clock, slow, h.program.printer,
                    h.program.editor, h.program.trash};
  ProgramState state{platform};
  state.settings.startInTree = true;
  h.keyboard.Add(key::kEsc);
  h.keyboard.Add(key::kEsc);
  (void)RunProgram(state, platform, {tree.Path("l"), tree.Path("r")});
  ASSERT_EQ(h.keyboard.screens.size(), 2U);
  EXPECT_EQ(h.keyboard.screens.back().RowText(state.layout.detailRow).rfind(
                "Reading stopped: the directories are shown", 0),
            0U)
      << h.keyboard.screens.back().RowText(state.layout.detailRow);
}

}  // namespace
}  // namespace sidewise::testing
