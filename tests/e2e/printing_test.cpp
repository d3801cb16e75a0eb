// Printing through a real terminal: no printer, and a file as the printer with
// each report of the menu printed into it once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Printing, WithoutAPrinterPSaysPrinterNotOnline) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  const std::string noLp = tree.Dir("bin");
  PtyTerm term({.args = {left, right}, .env = {{"PATH", noLp}}, .unsetEnv = {"SIDEWISE_PRINTER"}});
  ASSERT_TRUE(term.WaitIdle());
  term.Char('P');
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(22).find("PRINTER NOT ONLINE") != std::string::npos; }))
      << term.Screen();
  term.Char(' ');
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(22).find("PRINTER NOT ONLINE") == std::string::npos; }))
      << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(Printing, EachMenuItemPrintsItsReportIntoTheFile) {
  testing::TempTree tree;
  tree.File("left/ALIKE.TXT", "same");
  tree.File("left/ONLYLEFT.TXT", "l");
  tree.File("right/ALIKE.TXT", "same");
  tree.File("right/BIGGER.TXT", "bigger file");
  const std::string listing = tree.Path("listing.prn");
  PtyTerm term({.args = {"--printer=" + listing, tree.Path("left"), tree.Path("right")}});
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(8).find("ALIKE.TXT") != std::string::npos; }))
      << term.Screen();
  term.Settle();
  const std::string viewRow = term.Text(9);

  auto menuOpen = [&] {
    return term.Text(6).find("PRINT OPTIONS") != std::string::npos &&
           term.Text(16).find("IN SIZE ORDER") != std::string::npos;
  };
  term.Char('P');
  ASSERT_TRUE(term.WaitFor(menuOpen)) << term.Screen();
  EXPECT_NE(term.Text(8).find("SIDE BY SIDE"), std::string::npos);
  EXPECT_NE(term.Text(11).find("IN DATE ORDER"), std::string::npos);
  for (int kind = 0; kind <= 6; ++kind) {
    if (kind > 0) {
      term.Char('p');
      ASSERT_TRUE(term.WaitFor(menuOpen)) << term.Screen();
      for (int i = 0; i < kind; ++i) term.Key(VTERM_KEY_DOWN);
    }
    term.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term.WaitFor([&] { return Count(Contents(listing), "\f") == kind + 1; }))
        << "report " << kind << "\n" << Contents(listing);
  }
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(9) == viewRow; })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);

  const std::string paper = Contents(listing);
  EXPECT_EQ(Count(paper, "DIRECTORY COMPARISON"), 1);
  EXPECT_EQ(Count(paper, "DIRECTORY, NAME ORDER OF "), 2);
  EXPECT_EQ(Count(paper, "DIRECTORY, DATE ORDER OF "), 2);
  EXPECT_EQ(Count(paper, "DIRECTORY, SIZE ORDER OF "), 2);
  // Side by side: the pair on one row, the right-only file after 42 blanks.
  EXPECT_NE(paper.find("\r\nALIKE.TXT    "), std::string::npos);
  EXPECT_NE(paper.find("\r\n" + std::string(42, ' ') + "BIGGER.TXT   "), std::string::npos);
  EXPECT_NE(paper.find("\r\n" + std::string(19, ' ') + "ONLYLEFT.TXT "), std::string::npos);
}

// Prints the side-by-side report through the printer command.
void PrintThrough(PtyTerm& term) {
  ASSERT_TRUE(term.WaitIdle()) << term.Screen();
  term.Char('P');
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(6).find("PRINT OPTIONS") != std::string::npos; }))
      << term.Screen();
  term.Key(VTERM_KEY_ENTER);
}

bool Shows(const PtyTerm& term, int row, const std::string& text) {
  return term.Text(row).find(text) != std::string::npos;
}

// Sets the last write of a file or directory to the second.
void SetTime(const std::string& path, std::int64_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The lines of the file that begin with the text.
std::vector<std::string> LinesStarting(const std::string& paper, const std::string& start) {
  std::vector<std::string> found;
  std::istringstream lines(paper);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(start)) found.push_back(line);
  }
  return found;
}

// Names on a file system that tells case apart, and names of two columns, go
// into the file as they are on the disk; "." and ".." of directories of other
// dates are neither marked nor counted.
TEST(Printing, TheSideBySideListingNamesEachFileAsItIsAndCountsTheRows) {
  testing::TempTree tree;
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 17;
  local.tm_hour = 14;
  local.tm_min = 20;
  local.tm_sec = 25;
  local.tm_isdst = -1;
  const std::int64_t old = std::mktime(&local);
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  SetTime(tree.File("left/README.md", "text"), old);
  SetTime(tree.File("right/README.md", "text"), old + 60);
  SetTime(tree.File("left/readme.md", "a"), old);
  SetTime(tree.File("right/readme.md", "ab"), old);
  SetTime(tree.File("left/\u540d\u524d.txt", "x"), old);
  SetTime(tree.File("left/\U0001F600.md", "y"), old);
  SetTime(left, old);
  SetTime(right, old + 3600);
  const std::string listing = tree.Path("listing.prn");
  PtyTerm term({.args = {"--printer=" + listing, left, right}});
  PrintThrough(term);
  ASSERT_TRUE(term.WaitFor([&] { return Count(Contents(listing), "\f") == 1; }))
      << Contents(listing);
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);

  const std::string paper = Contents(listing);
  const std::vector<std::string> dot = LinesStarting(paper, ".            ");
  ASSERT_EQ(dot.size(), 1U) << paper;
  EXPECT_EQ(dot[0].substr(39, 3), "   ") << dot[0];
  const std::vector<std::string> upper = LinesStarting(paper, "README.md    05/17/24 14:20:25");
  ASSERT_EQ(upper.size(), 1U) << paper;
  EXPECT_NE(upper[0].find(" > README.md    05/17/24 14:21:25"), std::string::npos) << upper[0];
  const std::vector<std::string> lower = LinesStarting(paper, "readme.md    05/17/24 14:20:25");
  ASSERT_EQ(lower.size(), 1U) << paper;
  EXPECT_NE(lower[0].find(" * readme.md    05/17/24 14:20:25        2"), std::string::npos)
      << lower[0];
  EXPECT_EQ(LinesStarting(paper, "\u540d\u524d.txt     05/17/24 14:20:25        1\r").size(), 1U)
      << paper;
  EXPECT_EQ(LinesStarting(paper, "\U0001F600.md        05/17/24 14:20:25        1\r").size(), 1U)
      << paper;
  EXPECT_EQ(Count(paper, "DIFFER 4   ONLY LEFT 2, RIGHT 0   NEWER LEFT 0, RIGHT 1   SIZE 1   "
                         "CONTENTS 0\r\n\f"),
            1)
      << paper;
}

TEST(Printing, APrinterCommandThatDoesNotEndIsShownAndEscStopsIt) {
  testing::TempTree tree;
  PtyTerm term({.args = {"--printer=|sleep 30", tree.Dir("left"), tree.Dir("right")}});
  PrintThrough(term);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "THE PRINTER COMMAND IS STILL RUNNING"); }))
      << term.Screen();
  EXPECT_TRUE(Shows(term, 24, "PRESS ESC TO STOP IT"));
  term.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "DEVICE WRITE FAULT"); })) << term.Screen();
  term.Char(' ');
  ASSERT_TRUE(term.WaitShown([&] { return !Shows(term, 22, "DEVICE WRITE FAULT"); })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// A command that reads nothing takes only what its pipe holds: a listing longer
// than that froze the program for one time-out on each page's centred title,
// Esc unread, until the command ended. The job ends at the first character that
// times out, and the notice and Esc follow as for a command that does not end.
TEST(Printing, AListingLongerThanACommandReadsEndsAtTheFirstTimeOut) {
  testing::TempTree tree;
  for (int i = 0; i < 2000; ++i) tree.File("left/F" + std::to_string(i), "");
  PtyTerm term({.args = {"--printer=|sleep 300", tree.Path("left"), tree.Dir("right")}});
  PrintThrough(term);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "THE PRINTER COMMAND IS STILL RUNNING"); },
                             std::chrono::seconds{60}))
      << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "DEVICE WRITE FAULT"); })) << term.Screen();
  term.Char(' ');
  ASSERT_TRUE(term.WaitShown([&] { return !Shows(term, 22, "DEVICE WRITE FAULT"); })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// True once the process has ended: gone, or a zombie left to whoever adopted it.
bool Ended(const std::string& pid) {
  const std::string stat = Contents("/proc/" + pid + "/stat");
  const std::size_t paren = stat.rfind(')');
  return stat.empty() || (paren != std::string::npos && stat.compare(paren + 2, 1, "Z") == 0);
}

// The command runs in a process group of its own, out of reach of the
// terminal's hang-up: the program hangs it up as it ends.
TEST(Printing, ASignalThatEndsTheProgramHangsUpAPrinterCommand) {
  testing::TempTree tree;
  const std::string pidFile = tree.Path("sleeper");
  PtyTerm term({.args = {"--printer=|sleep 300 & echo $! > '" + pidFile + "'; wait",
                         tree.Dir("left"), tree.Dir("right")}});
  PrintThrough(term);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "THE PRINTER COMMAND IS STILL RUNNING"); }))
      << term.Screen();
  std::string sleeper = Contents(pidFile);
  ASSERT_FALSE(sleeper.empty());
  sleeper = sleeper.substr(0, sleeper.find('\n'));
  EXPECT_FALSE(Ended(sleeper));
  term.Signal(SIGHUP);
  EXPECT_EQ(term.WaitExit(), 128 + SIGHUP);
  EXPECT_TRUE(term.WaitFor([&] { return Ended(sleeper); })) << "the sleeper " << sleeper;
}

TEST(Printing, AFailedPrinterCommandSaysWhatTheCommandSaid) {
  testing::TempTree tree;
  const std::string command =
      "|cat > /dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1";
  PtyTerm term({.args = {"--printer=" + command, tree.Dir("left"), tree.Dir("right")}});
  PrintThrough(term);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "DEVICE WRITE FAULT"); })) << term.Screen();
  EXPECT_TRUE(Shows(term, 23, " lp: Error - no default destination available. ")) << term.Screen();
  term.Char(' ');
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
