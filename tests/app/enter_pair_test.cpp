/*
 * Plays keys against pairs of directories made on disk and checks that the two sides go in, come
 * out and are read again together. Each test makes its files first, since Load reads them, then
 * sets the bar and sends keys, which act on the entry under the bar. The results are checked in
 * three places: the state's paths and counts, the text on the screen, and the disk itself after a
 * copy. Later steps build on earlier ones, so a directory made by a copy in one step is counted in
 * the next.
 */
#include "app/enter_pair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fakes/test_keys.h"
#include "tests/app/pair_fixture.h"

namespace sidewise::testing {
namespace {

// Entering adds the name under the bar to both paths, in front of the pattern. The right side has
// no src, so its path names a directory that is not there, and it must show that state instead of
// refusing the move.
TEST(EnterPair, EntersAOneSidedDirectoryWithThePatternAndComesBackToIt) {
  Pair p;
  p.tree.File("l/src/sa", "1");
  p.tree.File("l/src/sb", "22");
  p.tree.File("l/src/x", "not shown");
  // An empty sz on both sides gives the right side one match for s* before anything is copied.
  p.tree.File("l/sz", "");
  p.tree.File("r/sz", "");
  p.Load(p.tree.Path("l") + "/s*", p.tree.Path("r") + "/s*");
  p.BarOn(Side::kLeft, "src");

  p.Keys({key::kCtrlPgDn});
  EXPECT_EQ(p.state.left.path, p.tree.Path("l") + "/src/s*");
  EXPECT_EQ(p.state.right.path, p.tree.Path("r") + "/src/s*");
  EXPECT_NE(p.PathsRow().find("/src/s*"), std::string::npos) << p.PathsRow();
  EXPECT_EQ(p.Names(Side::kLeft), (Names{"sa", "sb"}));
  EXPECT_EQ(p.Names(Side::kRight), Names{});
  EXPECT_EQ(p.Count(Side::kLeft), "2");
  EXPECT_EQ(p.Count(Side::kLeft, 1), "3");
  EXPECT_EQ(p.Count(Side::kRight), "NO DIRECTORY");
  EXPECT_EQ(p.Count(Side::kRight, 1), "");
  EXPECT_EQ(p.Count(Side::kRight, 2), "");
  const auto labels = [&p](int line) {
    return Trimmed(p.loaded.program.Text(p.state.layout.rightStatusLabel,
                                          p.state.layout.statusRow + line, 11));
  };
  for (int line = 0; line < 3; ++line) {
    EXPECT_EQ(labels(line), "") << "no counts, so no labels: " << line;
  }
  EXPECT_EQ(p.BarName(), "sa");
  ExpectViewConsistent(p.loaded.program, &p.selection);

  // A copy into the directory that is not there makes it first.
  p.state.safety = false;
  // One step to the empty right side and back: the bar has to be on the left again, because the
  // copy is expected to go from left to right.
  p.Keys({key::kRight, key::kLeft});
  p.Keys({'C'});
  EXPECT_TRUE(p.loaded.watcher.dialogs.empty());
  EXPECT_TRUE(std::filesystem::exists(p.tree.Path("r/src/sa")));
  EXPECT_FALSE(p.state.right.noDirectory);

  p.Keys({key::kBackspace});
  EXPECT_EQ(p.state.left.path, p.tree.Path("l") + "/s*");
  EXPECT_EQ(p.state.right.path, p.tree.Path("r") + "/s*");
  EXPECT_FALSE(p.state.right.noDirectory);
  // sz and the src that the copy made; before it the right side had sz alone.
  EXPECT_EQ(p.Count(Side::kRight), "2");
  EXPECT_EQ(labels(0), "FILES FOUND");
  EXPECT_EQ(labels(2), "BYTES FREE");
  // Coming back puts the bar on the directory just left, not on the first row.
  EXPECT_EQ(p.BarName(), "src");
  ExpectViewConsistent(p.loaded.program, &p.selection);
}

TEST(EnterPair, DotDoesNothingDotDotGoesBackAndAFileIsNotEntered) {
  Pair p;
  p.tree.File("l/sub/a", "a");
  p.tree.File("r/sub/b", "b");
  p.tree.File("l/file", "f");
  p.Load(p.tree.Path("l") + "/*.*", p.tree.Path("r") + "/*.*");

  for (const char* name : {".", "file"}) {
    p.BarOn(Side::kLeft, name);
    // Taken after BarOn, because moving the bar changes the screen by itself.
    const std::string before = ProgramSnapshot(p.loaded.program);
    p.Keys({'o'});
    EXPECT_EQ(ProgramSnapshot(p.loaded.program), before) << name;
  }

  p.BarOn(Side::kRight, "sub");
  p.Keys({'O'});
  EXPECT_EQ(p.Names(Side::kLeft), (Names{".", "..", "a"}));
  EXPECT_EQ(p.Names(Side::kRight), (Names{".", "..", "b"}));
  // The bar was on the right when "sub" was entered, and it stays on that side.
  EXPECT_EQ(p.state.layout.SideAt(p.selection.column), Side::kRight);
  // The parent is read again on the way back: what was added meanwhile shows.
  p.tree.File("l/new", "n");
  p.BarOn(Side::kRight, "..");
  p.Keys({'O'});
  EXPECT_EQ(p.state.left.path, p.tree.Path("l") + "/*.*");
  EXPECT_EQ(p.Names(Side::kLeft), (Names{".", "..", "file", "new", "sub"}));
  EXPECT_EQ(p.BarName(), "sub");
  ExpectViewConsistent(p.loaded.program, &p.selection);
}

// The right side starts one level below the left, so the same step leads the two to different
// depths.
TEST(EnterPair, ASideInsideTheOtherGoesInAndOutAndAboveWhereItStarted) {
  Pair p;
  p.tree.File("site/a", "a");
  p.tree.File("site/old/a", "older a");
  const std::string site = p.tree.Path("site");
  p.Load(site + "/*.*", site + "/old/*.*");
  p.BarOn(Side::kLeft, "old");

  p.Keys({key::kCtrlPgDn});
  EXPECT_EQ(p.state.left.path, site + "/old/*.*");
  // "old" is added to the right path too, although the left side alone holds it, which gives
  // site/old/old.
  EXPECT_EQ(p.state.right.path, site + "/old/old/*.*");
  EXPECT_TRUE(p.state.right.noDirectory);

  // The first key returns to site and site/old, where the test began. The second goes above that,
  // to the parent of site on the left and to site on the right.
  p.Keys({key::kCtrlPgUp, key::kCtrlPgUp});
  EXPECT_EQ(p.state.left.path, p.tree.Path() + "/*.*");
  EXPECT_EQ(p.state.right.path, site + "/*.*");
  EXPECT_EQ(p.BarName(), "site");
  ExpectViewConsistent(p.loaded.program, &p.selection);
}

TEST(EnterPair, TheSameDirectoryReachedByALinkIsRefusedAndNothingChanges) {
  Pair p;
  p.tree.File("l/sub/a", "a");
  p.tree.Dir("r");
  // With the link, entering "sub" would make both sides show one and the same directory under two
  // different paths.
  std::filesystem::create_directory_symlink(p.tree.Path("l/sub"), p.tree.Path("r/sub"));
  p.Load(p.tree.Path("l") + "/*.*", p.tree.Path("r") + "/*.*");
  p.BarOn(Side::kRight, "sub");
  const std::string before = ProgramSnapshot(p.loaded.program);

  // Queued before Ctrl+PgDn is sent, so that the error dialog finds a key to close it while that
  // key is still being handled.
  p.loaded.program.keyboard.Add(key::kEnter);
  p.Keys({key::kCtrlPgDn});
  ASSERT_EQ(p.loaded.watcher.dialogs.size(), 1U);
  EXPECT_NE(p.loaded.watcher.dialogs[0].find("ERROR"), std::string::npos);
  EXPECT_EQ(p.state.startError, 0);
  EXPECT_EQ(ProgramSnapshot(p.loaded.program), before);
}

TEST(ReadPairAgain, ShowsWhatChangedOutsideAndKeepsTheBarAndTheWindow) {
  Pair p;
  for (int i = 10; i < 50; ++i) {
    p.tree.File("l/f" + std::to_string(i), "x");
    p.tree.File("r/f" + std::to_string(i), "x");
  }
  p.Load(p.tree.Path("l") + "/*.*", p.tree.Path("r") + "/*.*");
  p.Keys({key::kF5, key::kPgDn});
  const std::size_t first = p.state.view.first;
  // The window must have left the top, or a reading that reset it to 0 would pass the checks
  // below.
  ASSERT_GT(first, 0U);
  p.BarOn(Side::kRight, "f30");
  const int barRow = p.selection.row;

  std::filesystem::remove(p.tree.Path("r/f30"));
  std::filesystem::remove(p.tree.Path("l/f30"));
  // f11 goes from the left only, so its row stays for the right file and the rows below do not
  // move up.
  std::filesystem::remove(p.tree.Path("l/f11"));
  p.tree.File("r/f29b", "new");
  p.tree.File("r/f31", "grown to be larger");
  p.Keys({key::kCtrlR});

  // The nearest row after the name that went, below the row of "f29b".
  EXPECT_EQ(p.BarName(), "f31");
  EXPECT_EQ(p.state.view.first, first);
  // The new f29b takes the row where f30 was, and f31 comes one below it.
  EXPECT_EQ(p.selection.row, barRow + 1);
  EXPECT_EQ(p.Count(Side::kLeft), "40");   // ".", "..", 40 files less two
  EXPECT_EQ(p.Count(Side::kRight), "42");  // and one more
  // 40 files less f30 and f31 are 38 of one byte each; "new" adds 3 and the grown f31 adds 18.
  EXPECT_EQ(p.Count(Side::kRight, 1), std::to_string(38 + 3 + 18));
  ExpectViewConsistent(p.loaded.program, &p.selection);

  // A name that is still there keeps the bar, on its row.
  p.BarOn(Side::kLeft, "f33");
  const int row = p.selection.row;
  p.Keys({key::kCtrlR});
  EXPECT_EQ(p.BarName(), "f33");
  EXPECT_EQ(p.selection.row, row);

  // Without the bar, the window alone keeps its place.
  p.Keys({key::kF5});
  std::filesystem::remove(p.tree.Path("l/f12"));
  std::filesystem::remove(p.tree.Path("r/f12"));
  p.Keys({key::kCtrlR});
  EXPECT_FALSE(p.selection.barOn);
  // f12 is gone from both sides, so the list is a row shorter, yet the window starts at the same
  // index.
  EXPECT_EQ(p.state.view.first, first);
  EXPECT_EQ(p.Count(Side::kLeft), "39");
  ExpectViewConsistent(p.loaded.program, nullptr);
}

}  // namespace
}  // namespace sidewise::testing
