// --choose-dir=FILE as a shell function uses it: at a normal end the file holds
// the directories shown, the bar's side first, one a line; a start that
// compares nothing leaves it as it was, and a file that cannot be written ends
// with its reason and exit code 1.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_steps.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

TEST(ChooseDir, WritesTheDirectoriesShownTheBarsSideFirst) {
  testing::TempTree tree;
  tree.File("left/sub/inner.txt", "inner");
  tree.File("right/sub/other.txt", "other");
  const std::string left = tree.Path("left");
  const std::string right = tree.Path("right");
  const std::string file = tree.Path("dirs");
  {
    SCOPED_TRACE("Esc at once: the bar's side is the left");
    PtyTerm term({.args = {"--choose-dir=" + file, left, right}});
    ASSERT_TRUE(term.WaitIdle()) << term.Screen();
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
    EXPECT_EQ(FileContents(file), left + "\n" + right + "\n");
  }
  {
    SCOPED_TRACE("the bar on the right, in the pair of subdirectories");
    PtyTerm term({.args = {"--choose-dir=" + file, left, right}});
    // Rows: ".", "..", sub.
    BarOnRowWithSafetyOff(term, 8);
    term.Key(VTERM_KEY_RIGHT);
    term.Key(VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL);
    ASSERT_TRUE(term.WaitShown([&] {
      return term.Text(2).find("right/sub/*.*") != std::string::npos &&
             term.Text(9).find("other.txt") != std::string::npos;
    })) << term.Screen();
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
    EXPECT_EQ(FileContents(file), right + "/sub\n" + left + "/sub\n");
  }
}

TEST(ChooseDir, AFailedStartKeepsTheFileAndAnUnwritableOneIsSaid) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  const std::string file = tree.File("dirs", "kept\n");
  {
    SCOPED_TRACE("two equal paths compare nothing");
    PtyTerm term({.args = {"--choose-dir=" + file, left, left}, .altScreen = false});
    ASSERT_TRUE(term.WaitFor([&] {
      return term.Screen().find("PATHS MUST BE DIFFERENT") != std::string::npos;
    })) << term.Screen();
    term.Char('x');
    EXPECT_EQ(term.WaitExit(), 1);
    EXPECT_EQ(FileContents(file), "kept\n");
  }
  {
    SCOPED_TRACE("a file in a directory that does not exist");
    const std::string missing = tree.Path("gone/dirs");
    // Wide enough for the message on one row.
    PtyTerm term(
        {.args = {"--choose-dir=" + missing, left, right}, .columns = 200, .altScreen = false});
    ASSERT_TRUE(term.WaitIdle()) << term.Screen();
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 1);
    EXPECT_NE(term.Screen().find("sidewise: cannot write the directories to '" + missing +
                                 "': No such file or directory"),
              std::string::npos)
        << term.Screen();
  }
}

}  // namespace
}  // namespace sidewise::e2e
