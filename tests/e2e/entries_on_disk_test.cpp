// The list against the disk, through a real terminal: directories known by
// their bit, messages that say what happened, a file changed or gone since it
// was listed, a path that names nothing, and times to the second.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

struct TwoSides {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
};

void WaitForComparison(PtyTerm& term) {
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  ASSERT_TRUE(term.WaitIdle());
}

// Turns Safety off and puts the bar on a row of the left column.
void SafetyOffBarAt(PtyTerm& term, int row) {
  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, kBar); })) << term.Screen();
  term.Char('S');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 36, 25, 10) == "Safety OFF"; }));
  for (int r = 6; r < row; ++r) term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, row, 39, kBar); })) << term.Screen();
}

// Waits for the error dialog with the message, then closes it with a key.
void ExpectError(PtyTerm& term, const std::string& message) {
  SCOPED_TRACE(message);
  ASSERT_TRUE(term.WaitShown([&] {
    return Cells(term, 16, 21, 48).find("ERROR") != std::string::npos &&
           Cells(term, 16, 22, 48).find(message) != std::string::npos;
  })) << term.Screen();
  term.Char('x');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 16, 21, 48).find("ERROR") == std::string::npos; }))
      << term.Screen();
}

std::string Name(const PtyTerm& term, int column, int row) {
  std::string name = Cells(term, column, row, 12);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

TEST(EntriesOnDisk, DirectoriesGoByTheirBitAndMessagesSayWhatHappened) {
  TwoSides sides;
  sides.tree.Dir("left/.cache");                     // 0x12: hidden directory
  const std::string readOnly = sides.tree.Dir("left/keep");  // 0x11: no write permission
  fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::remove);
  sides.tree.File("left/lots/inside", "x");          // a directory that holds an entry
  fs::create_symlink("loop", sides.left + "/loop");  // a link to itself
  sides.tree.File("left/x", "a file");
  sides.tree.Dir("right/x");                         // a directory of the file's name
  // Rows: . .. .cache keep loop lots x
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  WaitForComparison(term);
  SafetyOffBarAt(term, 6);
  // "." and ".." are never copied or moved.
  term.Char('C');
  ExpectError(term, "CANNOT COPY A DIRECTORY");
  term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 7, 39, kBar); })) << term.Screen();
  term.Char('M');
  ExpectError(term, "CANNOT COPY A DIRECTORY");
  term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 8, 39, kBar); })) << term.Screen();
  ASSERT_EQ(Name(term, 1, 8), ".cache");

  term.Char('E');
  ExpectError(term, "CAN NOT EDIT");
  term.Char('D');
  ASSERT_TRUE(term.WaitShown([&] { return Name(term, 1, 8) == "keep"; })) << term.Screen();
  EXPECT_FALSE(fs::exists(sides.left + "/.cache"));
  term.Char('D');
  ASSERT_TRUE(term.WaitShown([&] { return Name(term, 1, 8) == "loop"; })) << term.Screen();
  EXPECT_FALSE(fs::exists(readOnly));

  // A link is copied as a link, one that leads nowhere too.
  term.Char('C');
  ASSERT_TRUE(term.WaitShown([&] { return Name(term, 42, 8) == "loop"; })) << term.Screen();
  EXPECT_EQ(fs::read_symlink(sides.right + "/loop"), "loop");
  term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 9, 39, kBar); })) << term.Screen();
  term.Char('D');
  ExpectError(term, "DIRECTORY NOT EMPTY");
  EXPECT_TRUE(fs::exists(sides.left + "/lots/inside"));
  EXPECT_EQ(Name(term, 1, 9), "lots");
  term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 10, 39, kBar); })) << term.Screen();
  ASSERT_EQ(Name(term, 1, 10), "x");
  term.Char('C');
  ExpectError(term, "TARGET IS A DIRECTORY");
  EXPECT_TRUE(fs::is_directory(sides.right + "/x"));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(EntriesOnDisk, DeleteActsOnlyOnTheListedFileAndVanishedFilesLeaveTheList) {
  TwoSides sides;
  sides.tree.File("left/a.txt", "aaa");
  sides.tree.File("left/gone.txt", "g");
  sides.tree.File("left/lost.txt", "l");
  const std::string swapped = sides.tree.File("left/swap.txt", "old");
  // Rows: . .. a.txt gone.txt lost.txt swap.txt
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}});
  WaitForComparison(term);
  EXPECT_EQ(Cells(term, 7, 23, 24), "           6 FILES FOUND");
  // Behind the program's back: a new file in swap.txt's place, two files gone.
  sides.tree.File("left/swap.new", "new and longer");
  fs::rename(sides.left + "/swap.new", swapped);
  fs::remove(sides.left + "/gone.txt");
  fs::remove(sides.left + "/lost.txt");

  SafetyOffBarAt(term, 11);
  term.Char('D');
  ExpectError(term, "FILE CHANGED SINCE LISTED");
  EXPECT_TRUE(fs::exists(swapped));
  EXPECT_EQ(Cells(term, 32, 11, 8), "      14") << "the row shows the file on disk";
  EXPECT_TRUE(AttrRun(term, 1, 11, 39, kBar));
  term.Char('D');  // now the row shows the file that is there
  ASSERT_TRUE(term.WaitShown([&] { return !fs::exists(swapped); })) << term.Screen();

  term.Key(VTERM_KEY_UP);
  term.Key(VTERM_KEY_UP);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 9, 39, kBar); })) << term.Screen();
  ASSERT_EQ(Name(term, 1, 9), "gone.txt");
  term.Char('D');
  ExpectError(term, "FILE NOT FOUND");
  EXPECT_EQ(Name(term, 1, 9), "lost.txt") << "the row closed\n" << term.Screen();
  EXPECT_EQ(Cells(term, 7, 23, 24), "           4 FILES FOUND");
  term.Char('C');
  ExpectError(term, "FILE NOT FOUND");
  EXPECT_EQ(Cells(term, 1, 9, 39), std::string(39, ' ')) << term.Screen();
  EXPECT_EQ(Cells(term, 7, 23, 24), "           3 FILES FOUND");
  EXPECT_TRUE(fs::is_empty(sides.right));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(EntriesOnDisk, APromptAsksAgainForAPathThatNamesNothing) {
  TwoSides sides;
  sides.tree.File("right/notes.txt", "n");
  PtyTerm term({.args = {"--no-mouse", sides.left}, .workingDirectory = sides.tree.Path()});
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 10, 9, 18) == "Enter Second Path "; }))
      << term.Screen();
  term.Type("rihgt");
  term.Key(VTERM_KEY_ENTER);
  ExpectError(term, "PATH NOT FOUND");
  // The prompt again, with what was typed, to be mended.
  EXPECT_EQ(Cells(term, 10, 9, 23), "Enter Second Path rihgt") << term.Screen();
  for (int i = 0; i < 4; ++i) term.Key(VTERM_KEY_BACKSPACE);
  term.Type("ight/notes");  // names notes.txt as notes.*
  term.Key(VTERM_KEY_ENTER);
  WaitForComparison(term);
  EXPECT_EQ(Name(term, 42, 8), "notes.txt") << term.Screen();  // below "." and ".."
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

fs::file_time_type At(int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_seconds time = sys_days{year_month_day{year{2024}, May, 17d}} + hours{hour} +
                           minutes{minute} + seconds{second};
  return file_clock::from_sys(time);
}

// The row of a one-byte file of 05/17/24 at the time.
std::string Row(std::string name, const std::string& time) {
  name.resize(12, ' ');
  return name + " 05/17/24 " + time + "        1";
}

TEST(EntriesOnDisk, RowsShowAndCompareTheRealSecond) {
  TwoSides sides;
  for (const char* side : {"left", "right"}) {
    fs::last_write_time(sides.tree.File(std::string(side) + "/odd", "o"), At(14, 20, 25));
  }
  fs::last_write_time(sides.tree.File("left/tick", "t"), At(10, 0, 0));
  fs::last_write_time(sides.tree.File("right/tick", "t"), At(10, 0, 1));
  // Rows: . .. odd tick
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}, .env = {{"TZ", "UTC"}}});
  WaitForComparison(term);
  EXPECT_EQ(Cells(term, 1, 8, 39), Row("odd", "14:20:25"));
  EXPECT_TRUE(AttrRun(term, 1, 8, 39, kNormal));
  EXPECT_TRUE(AttrRun(term, 42, 8, 39, kNormal));
  EXPECT_EQ(Cells(term, 1, 9, 39), Row("tick", "10:00:00"));
  EXPECT_EQ(Cells(term, 42, 9, 39), Row("tick", "10:00:01"));
  EXPECT_TRUE(AttrRun(term, 1, 9, 39, kOlder));
  EXPECT_TRUE(AttrRun(term, 42, 9, 39, kNewer));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
