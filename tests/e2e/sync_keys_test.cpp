// ">", "Y", "/" and "F" through a real terminal: the preview of a mirror
// with its head and groups, U switching it to an update, a conflict picked
// on its row, --exclude, and the disk afterwards.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_steps.h"
#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

// Counted from 1. The search prompt, the entry under the bar and the summary of a finished run are
// all read from this row.
constexpr int kDetailRow = 22;

// Writes a file, making its parent directories first, and then sets its modification time. The
// unnamed stream is destroyed at the end of its own statement, so the data is written and the file
// closed before the time is set; a later write would put the current time back. A failed ASSERT
// here leaves only this helper, and the calling test runs on.
void Dated(const std::string& path, const std::string& contents, std::time_t seconds) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << contents;
  // The first entry is the access time, left as it is; the second is the modification time.
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Looks at the screen as it is now, without waiting. Put it inside a wait, or call it once the
// screen has settled: a check that text is absent would otherwise pass merely because nothing was
// drawn yet.
bool Shows(PtyTerm& term, const std::string& text) {
  return term.Screen().find(text) != std::string::npos;
}

TEST(SyncKeys, AMirrorShowsItsPlanAndAnUpdateKeepsTheExtraEntries) {
  // A run changes the disk, so each mode gets a fresh tree.
  for (const bool update : {false, true}) {
    SCOPED_TRACE(update ? "update" : "mirror");
    testing::TempTree tree;
    const std::string left = tree.Dir("left");
    const std::string right = tree.Dir("right");
    // One file for each outcome: fresh.txt is missing on the right, newer.txt is newer there,
    // older.txt is older there, and extra/ exists only there.
    Dated(left + "/fresh.txt", "only here", 1600000000);
    Dated(left + "/newer.txt", "old source", 1600000000);
    Dated(right + "/newer.txt", "new target", 1700000000);
    Dated(left + "/older.txt", "new source", 1700000000);
    Dated(right + "/older.txt", "old target", 1600000000);
    Dated(right + "/extra/inside.txt", "only there", 1600000000);
    PtyTerm term({.args = {"--no-mouse", left, right}});
    // Wait for the help line before sending a key, because a key pressed during the title only
    // ends the title.
    ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
        << term.Screen();
    ASSERT_TRUE(term.WaitIdle());
    term.Char('>');
    ASSERT_TRUE(term.WaitShown([&] { return Shows(term, "replace a NEWER target on the right"); }))
        << term.Screen();
    EXPECT_NE(term.Text(1).find("MIRROR (U: UPDATE): THE RIGHT MADE LIKE THE LEFT"),
              std::string::npos)
        << term.Screen();
    EXPECT_TRUE(Shows(term, "delete on the right"));
    EXPECT_TRUE(Shows(term, "extra/inside.txt"));
    if (update) {
      term.Char('u');
      ASSERT_TRUE(term.WaitShown([&] { return Shows(term, "UPDATE (U: MIRROR)"); }))
          << term.Screen();
    }
    term.Key(VTERM_KEY_ENTER);
    // fresh.txt is the one copied and older.txt the one replaced. The mirror also deletes
    // extra/inside.txt and then counts extra itself as the directory. newer.txt adds to no count,
    // since its newer target is kept unless picked.
    const std::string summary = update ? "update: copied 1 file, replaced 1, failed 0"
                                       : "mirror: copied 1 file, replaced 1, deleted 1 file and "
                                         "1 directory, failed 0";
    // The summary marks the end of the work; the disk checks below do not wait by themselves.
    ASSERT_TRUE(term.WaitShown([&] {
      return Cells(term, 1, kDetailRow, 80).find(summary) != std::string::npos;
    })) << term.Screen();
    EXPECT_EQ(FileContents(right + "/fresh.txt"), "only here");
    EXPECT_EQ(FileContents(right + "/older.txt"), "new source");
    EXPECT_EQ(FileContents(right + "/newer.txt"), "new target");
    // The extra file must survive an update and be gone after a mirror, so its existence equals
    // the flag.
    EXPECT_EQ(fs::exists(right + "/extra/inside.txt"), update);
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
}

TEST(SyncKeys, BothWaysPickAConflictOnItsRow) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  // Equal dates with different contents give neither side precedence, which makes this pair the
  // conflict.
  Dated(left + "/same-day.txt", "left words", 1600000000);
  Dated(right + "/same-day.txt", "the right's words", 1600000000);
  Dated(right + "/only-right.txt", "r", 1600000000);
  PtyTerm term({.args = {"--no-mouse", left, right}});
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  ASSERT_TRUE(term.WaitIdle());
  term.Char('Y');
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, "conflict, one date"); })) << term.Screen();
  EXPECT_TRUE(Shows(term, "0 OF 1 CONFLICT PICKED"));
  // End brings the bar to the conflict's row, and Left then picks the direction towards the left,
  // so the right's contents win.
  term.Key(VTERM_KEY_END);
  term.Key(VTERM_KEY_LEFT);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, "[<] same-day.txt"); })) << term.Screen();
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitShown([&] {
    // The copied file is only-right.txt and the replaced one is the picked same-day.txt.
    return Cells(term, 1, kDetailRow, 80).find("both ways: copied 1 file, replaced 1, failed 0") != std::string::npos;
  })) << term.Screen();
  EXPECT_EQ(FileContents(left + "/same-day.txt"), "the right's words");
  EXPECT_EQ(FileContents(left + "/only-right.txt"), "r");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// What --exclude names is never listed, copied or deleted: at the top, below
// a directory copied whole, and on the target side of a mirror.
TEST(SyncKeys, ExcludedEntriesAreLeftOutOfTheListingAndOfAMirror) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  Dated(left + "/proj/main.c", "c", 1600000000);
  Dated(left + "/proj/main.o", "object", 1600000000);
  Dated(left + "/proj/.git/HEAD", "ref", 1600000000);
  Dated(left + "/proj/sub/build/out", "built", 1600000000);
  Dated(left + "/proj/sub/x.c", "x", 1600000000);
  Dated(left + "/top.o", "object", 1600000000);
  Dated(left + "/node_modules/m.js", "m", 1600000000);
  // Present only on the right, so a mirror would delete it if the *.o pattern did not cover the
  // target side too.
  Dated(right + "/old.o", "the right's own", 1600000000);
  PtyTerm term({.args = {"--no-mouse", "--exclude=.git", "--exclude=*.o", "--exclude=build/",
                         "--exclude=node_modules", left, right}});
  ASSERT_TRUE(term.WaitFor([&] { return Shows(term, "4 patterns left out"); })) << term.Screen();
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_TRUE(Shows(term, "proj"));
  EXPECT_FALSE(Shows(term, "top.o"));
  EXPECT_FALSE(Shows(term, "node_modules"));
  EXPECT_FALSE(Shows(term, "old.o"));
  term.Char('>');
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, "proj/main.c"); })) << term.Screen();
  EXPECT_FALSE(Shows(term, "main.o"));
  EXPECT_FALSE(Shows(term, ".git"));
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitShown([&] {
    // The two directories are proj and proj/sub; .git and build must not be made.
    return Cells(term, 1, kDetailRow, 80).find("made 2 directories, 3 excluded, failed") !=
           std::string::npos;
  })) << term.Screen();
  EXPECT_EQ(FileContents(right + "/proj/main.c"), "c");
  EXPECT_EQ(FileContents(right + "/proj/sub/x.c"), "x");
  EXPECT_EQ(FileContents(right + "/old.o"), "the right's own");
  // The excluded directories themselves are checked, so even an empty one left on the right fails
  // the test.
  for (const char* name : {"/proj/main.o", "/proj/.git", "/proj/sub/build", "/top.o",
                           "/node_modules"}) {
    EXPECT_FALSE(fs::exists(right + name)) << name;
  }
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(SyncKeys, SlashFindsARowAndFFiltersTheRows) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  for (const char* name : {"apple.txt", "banana.md", "cherry.txt"}) {
    Dated(left + "/" + name, "x", 1600000000);
  }
  PtyTerm term({.args = {"--no-mouse", left, right}});
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  ASSERT_TRUE(term.WaitIdle());
  term.Char('/');
  // Of the three names only cherry.txt contains "ch", so the search has a single possible hit.
  term.Char('c');
  term.Char('h');
  // The prompt on the detail row, the bar on the row found.
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 1, kDetailRow, 3) == "/ch"; }))
      << term.Screen();
  term.Key(VTERM_KEY_ENTER);
  // With the prompt closed, the detail row names the entry under the bar, which shows that the bar
  // stayed on the hit.
  ASSERT_TRUE(term.WaitShown([&] {
    return Cells(term, 1, kDetailRow, 80).find("cherry.txt") != std::string::npos;
  })) << term.Screen();
  term.Char('F');
  for (const char ch : std::string("*.txt")) term.Char(static_cast<char32_t>(ch));
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, "filtered: *.txt"); })) << term.Screen();
  // A row that goes and a row that stays together tell a working filter from an emptied list.
  EXPECT_FALSE(Shows(term, "banana.md"));
  EXPECT_TRUE(Shows(term, "apple.txt"));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
