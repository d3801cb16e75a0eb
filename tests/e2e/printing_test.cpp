// Printing through a real terminal: no printer, and a file as the printer with
// each report of the menu printed into it once.

#include <gtest/gtest.h>
#include <signal.h>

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
  ASSERT_TRUE(term.WaitFor([&] { return !term.Blank(); }));
  term.Settle();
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
