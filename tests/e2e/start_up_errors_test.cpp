// Start-ups that end before the first frame: the message is shown, a key
// closes it, and the program leaves a cleared screen and exit code 1: it
// compared nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

TEST(StartUpErrors, ShowTheirMessageAndEndWithAClearedScreen) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  std::filesystem::create_directory_symlink(left, tree.Path("alias"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {"two equal paths", {left, left}, "PATHS MUST BE DIFFERENT"},
      {"one directory through a link", {left, tree.Path("alias")}, "PATHS MUST BE DIFFERENT"},
      {"a missing directory", {left + "/missing/", right}, "DIRECTORY NOT FOUND"},
      {"a missing right directory", {left, right + "/gone/sub"}, "DIRECTORY NOT FOUND"},
      {"a mistyped directory", {left, tree.Path("rihgt")}, "PATH NOT FOUND"},
      {"a name that matches nothing", {left + "/nothing.txt", right}, "PATH NOT FOUND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyTerm term({.args = c.args, .altScreen = false});
    // The dialog may reach the terminal in more than one piece: wait for all of it.
    const auto shown = [&] {
      return term.Text(21).find("ERROR") != std::string::npos &&
             term.Text(22).find(c.message) != std::string::npos &&
             term.Text(24).find("PRESS ANY KEY TO CONTINUE") != std::string::npos;
    };
    ASSERT_TRUE(term.WaitFor(shown)) << term.Screen();
    term.Char('x');
    EXPECT_EQ(term.WaitExit(), 1);
    EXPECT_TRUE(term.Blank()) << term.Screen();
    EXPECT_TRUE(term.LineModeNormal());
  }
}

}  // namespace
}  // namespace sidewise::e2e
