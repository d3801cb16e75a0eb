/*
 * Runs AcquirePaths against a temporary directory tree with a scripted keyboard, then checks the
 * two patterns it leaves in the state, the start error and what the screen showed. The keys are
 * queued before the call, and the keyboard keeps a copy of the screen for each key read, taken
 * before that key acts. A test therefore picks a moment by the number of keys before it, and the
 * final display is looked at for the title. Several tests also check that the queue ends empty
 * with no read past its end, which proves that the dialogs and prompts took exactly the keys meant
 * for them.
 */
#include "app/acquire_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/start_harness.h"

namespace sidewise {
namespace {

using testing::StartHarness;
using testing::TempTree;

// Light grey on blue: the background is in the high four bits, the foreground in the low four.
constexpr std::uint8_t kBlueField = 0x17;

// Compares attributes and ignores the characters, so a field can be checked whatever text it
// holds.
bool AttrRun(const MemoryDisplay& display, int column, int row, int count, std::uint8_t attr) {
  for (int i = 0; i < count; ++i) {
    if (display.Get(column + i, row).attr != attr) return false;
  }
  return true;
}

// The double-line box with its corners at (8, 7) and (74, bottom).
void ExpectBox(const MemoryDisplay& display, int bottom) {
  EXPECT_EQ(display.Get(8, 7), (Cell{U'╔', 0x07}));
  EXPECT_EQ(display.Get(74, 7), (Cell{U'╗', 0x07}));
  EXPECT_EQ(display.Get(8, bottom), (Cell{U'╚', 0x07}));
  EXPECT_EQ(display.Get(74, bottom), (Cell{U'╝', 0x07}));
  for (int column = 9; column < 74; ++column) {
    // A failed ASSERT leaves this helper but not the test that called it; it keeps one broken edge
    // from reporting a failure for each cell.
    ASSERT_EQ(display.Get(column, 7).ch, U'═');
    ASSERT_EQ(display.Get(column, bottom).ch, U'═');
  }
  for (int row = 8; row < bottom; ++row) {
    ASSERT_EQ(display.Get(8, row).ch, U'║');
    ASSERT_EQ(display.Get(74, row).ch, U'║');
  }
  // The left edge must not run on below the corner, as it would if a taller box had been left
  // there.
  EXPECT_EQ(display.Get(8, bottom + 1).ch, U' ');
}

void ExpectBanner(const StartHarness& h) {
  EXPECT_EQ(StartHarness::Text(h.program.display, 36, 5, 8), "SIDEWISE");
  EXPECT_EQ(h.program.display.CursorColumn(), 40);
  EXPECT_EQ(h.program.display.CursorRow(), 13);
  // The title runs its full length when no key comes: twenty pauses of 50, 1000 in all.
  EXPECT_EQ(h.program.clock.pauses, std::vector<int>(20, 50));  // no key ends the title
}

TEST(AcquirePaths, AsksForBothPathsWithoutArgumentsOrWithMoreThanTwo) {
  // With three arguments the names x, y and z do not exist in the tree, so the checks on a and b
  // below also show that none of them was used.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"x", "y", "z"}}) {
    TempTree tree;
    tree.Dir("a");
    tree.Dir("b");
    StartHarness h(tree.Path());
    h.keyboard.Type("a\rb\r");
    AcquirePaths(h.state, h.platform, arguments);

    // Four keys give four screens: 0 is the untouched form, 1 follows "a", 2 follows the first
    // Enter and 3 follows "b".
    ASSERT_EQ(h.keyboard.screens.size(), 4u);
    const MemoryDisplay& asked = h.keyboard.screens[0];
    EXPECT_EQ(StartHarness::Text(asked, 10, 9, 18), "Enter First Path  ");
    EXPECT_EQ(StartHarness::Text(asked, 10, 11, 18), "Enter Second Path ");
    EXPECT_TRUE(AttrRun(asked, 10, 9, 18, 0x07));
    EXPECT_TRUE(AttrRun(asked, 28, 9, 39, kBlueField));
    EXPECT_TRUE(AttrRun(asked, 28, 11, 39, kBlueField));
    // The field covers columns 28 to 66 (39 cells), so column 67 must be back in the normal
    // attribute.
    EXPECT_EQ(asked.Get(67, 9), (Cell{U' ', 0x07}));
    EXPECT_EQ(asked.CursorColumn(), 28);
    EXPECT_EQ(asked.CursorRow(), 9);
    ExpectBox(asked, 13);
    // The second field is edited after the first, both in black on blue.
    const MemoryDisplay& second = h.keyboard.screens[2];
    EXPECT_EQ(second.Get(28, 9), (Cell{U'a', 0x10}));
    EXPECT_EQ(second.CursorRow(), 11);

    ExpectBanner(h);
    // A bare directory name is made absolute and gets the pattern that takes all its files.
    EXPECT_EQ(h.state.left.path, tree.Path("a") + "/*.*");
    EXPECT_EQ(h.state.right.path, tree.Path("b") + "/*.*");
    EXPECT_EQ(h.state.startError, 0);
  }
}

TEST(AcquirePaths, AsksOnlyForTheSecondPathAfterOneArgument) {
  TempTree tree;
  tree.Dir("a");
  tree.Dir("Bee");
  StartHarness h(tree.Path());
  h.keyboard.Type("Bee\r");
  AcquirePaths(h.state, h.platform, {"a"});

  ASSERT_EQ(h.keyboard.screens.size(), 4u);
  const MemoryDisplay& asked = h.keyboard.screens[0];
  // The one prompt takes the upper row, where the first path is asked for when both are missing,
  // and the box closes at row 10 instead of 13.
  EXPECT_EQ(StartHarness::Text(asked, 10, 9, 18), "Enter Second Path ");
  EXPECT_TRUE(AttrRun(asked, 28, 9, 39, kBlueField));
  EXPECT_FALSE(StartHarness::RowHas(asked, 11, "Enter"));
  ExpectBox(asked, 10);
  // This field writes in light grey on black; the case stays as typed.
  EXPECT_EQ(h.keyboard.screens[1].Get(28, 9), (Cell{U'B', 0x07}));
  ExpectBanner(h);
  EXPECT_EQ(h.state.left.path, tree.Path("a") + "/*.*");
  EXPECT_EQ(h.state.right.path, tree.Path("Bee") + "/*.*");
}

TEST(AcquirePaths, TakesTwoArgumentsWithoutAskingAndKeepsWhatAFieldHoldsAtEsc) {
  TempTree tree;
  tree.Dir("a");
  tree.Dir("b");
  {
    StartHarness h(tree.Path());
    AcquirePaths(h.state, h.platform, {"a", "b/*.TXT"});
    // No screen was kept, so no key was read: two good arguments need no prompt.
    EXPECT_TRUE(h.keyboard.screens.empty());
    EXPECT_EQ(h.state.left.path, tree.Path("a") + "/*.*");
    EXPECT_EQ(h.state.right.path, tree.Path("b") + "/*.TXT");
    ExpectBanner(h);
  }
  {
    StartHarness h(tree.Path());
    // Esc after "b" ends the field like Enter would: the text typed so far becomes the path, and
    // no error is set.
    h.keyboard.Type("b\x1b");
    AcquirePaths(h.state, h.platform, {"a"});
    EXPECT_EQ(h.state.right.path, tree.Path("b") + "/*.*");
    EXPECT_EQ(h.state.startError, 0);
  }
}

TEST(AcquirePaths, RefusesTwoNamesOfOneDirectoryAndElseStartsTheReadsBeforeThePause) {
  TempTree tree;
  tree.Dir("a/deep");
  tree.Dir("b");
  // The link gives the directory a second name, so comparing the path texts alone would not find
  // that both sides are the same.
  std::filesystem::create_directory_symlink(tree.Path("a"), tree.Path("alias"));
  struct Case {
    std::vector<std::string> arguments;
    std::string keys;
    MessageCode startError;
  };
  // What counts is the directory each path lies in, not its pattern: "missing*" and "other*" clash
  // because both lie in the current directory, while "a" and "a/deep" may stand side by side
  // although one holds the other.
  const Case cases[] = {
      {{"a", "a"}, "", 200},
      {{"a/*.txt", "a/*.doc"}, "", 200},  // two patterns of one directory
      {{"a", "a/deep/.."}, "", 200},
      {{"a", "alias"}, "", 200},          // the same directory through a link
      {{"a/x*", "alias/y*"}, "", 200},
      {{"missing*", "other*"}, "", 200},
      {{}, "\r\r", 200},                  // both answers empty: the current directory
      {{"a", "b"}, "", 0},
      {{"a/x*", "b/x*"}, "", 0},
      {{"a", "a/deep"}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string("prompts")
                                     : c.arguments[0] + " " + c.arguments[1]);
    StartHarness h(tree.Path());
    h.keyboard.Type(c.keys);
    // A refusal shows a dialog that waits for one key. Where none is expected the key is left out,
    // since it would stay in the queue or cut the title short.
    if (c.startError != 0) h.keyboard.Type("k");
    std::vector<std::string> started;  // the paths the reads started on
    // Starts at 1 so that the check for 0 below fails if the callback is not run.
    std::size_t pausesBefore = 1;
    // The callback copies the paths at the moment of the call. Their match with the final ones
    // shows that both were complete before the reads started.
    AcquirePaths(h.state, h.platform, c.arguments, [&] {
      started = {h.state.left.path, h.state.right.path};
      pausesBefore = h.program.clock.pauses.size();
    });
    EXPECT_EQ(h.state.startError, c.startError);
    if (c.startError == 0) {
      EXPECT_EQ(started, (std::vector<std::string>{h.state.left.path, h.state.right.path}));
      EXPECT_EQ(pausesBefore, 0u);  // the title's pause hides the reads
    } else {
      EXPECT_TRUE(started.empty());
    }
    // When a dialog was shown, the last screen kept is the one from which "k" closed it.
    const bool shown = !h.keyboard.screens.empty() &&
                       StartHarness::RowHas(h.keyboard.screens.back(), 22, "PATHS MUST BE DIFFERENT");
    EXPECT_EQ(shown, c.startError != 0);
    EXPECT_TRUE(h.keyboard.Empty());
    EXPECT_EQ(h.keyboard.ReadsPastEnd(), 0);
  }
}

TEST(AcquirePaths, AKeyDuringTheTitleEndsItAtOnceAndDoesNothingElse) {
  TempTree tree;
  tree.Dir("a");
  tree.Dir("b");
  StartHarness h(tree.Path());
  h.keyboard.Early();
  h.keyboard.Type("V");
  AcquirePaths(h.state, h.platform, {"a", "b"});
  EXPECT_EQ(h.state.startError, 0);
  // ExpectBanner counts twenty pauses for a title left alone; none here means that the key was
  // noticed before the first one.
  EXPECT_TRUE(h.program.clock.pauses.empty());
  // The key was read there, and no later screen gets it.
  EXPECT_TRUE(h.keyboard.Empty());
  EXPECT_EQ(h.keyboard.ReadsPastEnd(), 0);
}

TEST(AcquirePaths, RefusesAPathThatNamesNothing) {
  TempTree tree;
  tree.Dir("a");
  tree.Dir("b");
  tree.File("b/notes.txt");
  tree.File("b/plain");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string keys;  // the answers to the prompts and the keys that close dialogs
    MessageCode startError;
    int refusals;      // "PATH NOT FOUND" and "DIRECTORY NOT FOUND" dialogs shown
    std::string right; // the right pattern, when the paths were taken
  };
  // Arguments and prompts are treated differently. An argument that names nothing sets startError
  // 3 after its dialog, while a prompt asks again and ends with 0. In "bb\rk\b\r" Enter offers
  // "bb", "k" closes the dialog, the backspace leaves "b" and the second Enter is accepted. A
  // missing directory such as "gone/x" passes as an argument but is refused at a prompt.
  const Case cases[] = {
      {"a mistyped directory on the command line", {"a", "bb"}, "k", 3, 1, ""},
      {"the first of two", {"aa", "b"}, "k", 3, 1, ""},
      {"the one argument, before any prompt", {"aa"}, "k", 3, 1, ""},
      {"a name that matches as NAME.*", {"a", "b/notes"}, "", 0, 0, "/b/notes.*"},
      {"an existing file", {"a", "b/plain"}, "", 0, 0, "/b/plain/*.*"},
      {"a pattern that matches nothing", {"a", "b/*.doc"}, "", 0, 0, "/b/*.doc"},
      {"a missing directory is left to the read", {"a", "gone/x"}, "", 0, 0, "/gone/x.*"},
      // At a prompt the path is asked for again, from the end of what was typed.
      {"the second prompt", {"a"}, "bb\rk\b\r", 0, 1, "/b/*.*"},
      {"both prompts", {}, "aa\rk\b\rbb\rk\b\r", 0, 2, "/b/*.*"},
      // A path in a missing directory would end the start-up at the read.
      {"a missing directory at the prompt", {"a"}, "gone/x\rk\b\b\b\b\b\bb\r", 0, 1, "/b/*.*"},
      {"a pattern in a missing directory", {}, "a\rgone/*.c\rk\b\b\b\b\b\b\b\b\bb\r", 0, 1,
       "/b/*.*"},
      {"a path through a file", {"a"}, "b/plain/x\rk\b\b\b\b\b\b\b\r", 0, 1, "/b/*.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartHarness h(tree.Path());
    h.keyboard.Type(c.keys);
    AcquirePaths(h.state, h.platform, c.arguments);
    EXPECT_EQ(h.state.startError, c.startError);
    int refusals = 0;
    for (const MemoryDisplay& screen : h.keyboard.screens) {
      // A dialog is closed by one key and so appears on one screen, which makes the number of
      // matching screens the number of dialogs. Both messages are tested together, so a screen
      // counts once.
      if (StartHarness::RowHas(screen, 22, "PATH NOT FOUND") ||
          StartHarness::RowHas(screen, 22, "DIRECTORY NOT FOUND")) {
        ++refusals;
      }
    }
    EXPECT_EQ(refusals, c.refusals);
    // An empty pattern marks the cases that stop with an error, where the right path is not
    // compared.
    if (!c.right.empty()) {
      EXPECT_EQ(h.state.right.path, tree.Path() + c.right);
    }
    // Nothing left over and nothing read past the end: a dialog or prompt too many, or one too
    // few, would show up here.
    EXPECT_TRUE(h.keyboard.Empty());
    EXPECT_EQ(h.keyboard.ReadsPastEnd(), 0);
  }
}

// The field held 39 characters: a deeper path could not be typed.
TEST(AcquirePaths, APromptTakesAPathLongerThanItsFieldAndShowsItsEnd) {
  TempTree tree;
  const std::string deep = "first-directory-of-a-long-name/second-directory-of-a-long-name";
  tree.Dir("a");
  tree.Dir(deep);
  StartHarness h(tree.Path());
  h.keyboard.Type(deep + "\r");
  AcquirePaths(h.state, h.platform, {"a"});
  EXPECT_EQ(h.state.startError, 0);
  EXPECT_EQ(h.state.right.path, tree.Path(deep) + "/*.*");
  // Before Enter the field shows the last 38 characters and the cursor after them.
  const MemoryDisplay& typed = h.keyboard.screens[deep.size()];
  EXPECT_EQ(StartHarness::Text(typed, 28, 9, 39), deep.substr(deep.size() - 38) + " ");
  // Of the 39 cells the last is left free for the cursor: the text fills columns 28 to 65 and the
  // cursor stands at 66.
  EXPECT_EQ(typed.CursorColumn(), 28 + 38);
}

// The smallest screen: the prompt stays where it is, the error dialog stands on
// rows 19 to 24, one higher than at 80 x 25.
TEST(AcquirePaths, PromptsAndTheirRefusalFitTheSmallestScreen) {
  TempTree tree;
  tree.Dir("a");
  tree.Dir("b");
  StartHarness h(tree.Path());
  // The grid and the layout are separate, so both must be set to the same size before the call.
  h.program.display.ResizeGrid({80, 24});
  h.state.layout = LayoutFor(80, 24);
  h.keyboard.Type("bb\rk\b\r");
  AcquirePaths(h.state, h.platform, {"a"});
  EXPECT_EQ(h.state.right.path, tree.Path("b") + "/*.*");
  // One screen for each of the six keys. Screen 3 is kept as "k" is read, so it shows the dialog.
  ASSERT_EQ(h.keyboard.screens.size(), 6u);
  const MemoryDisplay& asked = h.keyboard.screens[0];
  EXPECT_EQ(StartHarness::Text(asked, 10, 9, 18), "Enter Second Path ");
  EXPECT_TRUE(AttrRun(asked, 28, 9, 39, kBlueField));
  const MemoryDisplay& refused = h.keyboard.screens[3];
  EXPECT_TRUE(StartHarness::RowHas(refused, 20, "ERROR"));
  EXPECT_TRUE(StartHarness::RowHas(refused, 21, "PATH NOT FOUND"));
  EXPECT_TRUE(StartHarness::RowHas(refused, 23, "PRESS ANY KEY TO CONTINUE"));
  EXPECT_EQ(StartHarness::Text(refused, 15, 24, 1), "#") << "the box's lower corner";
  // The refused text still stands in its field behind the dialog, ready to be corrected by the
  // backspace.
  EXPECT_TRUE(StartHarness::RowHas(refused, 9, "bb"));
}

}  // namespace
}  // namespace sidewise
