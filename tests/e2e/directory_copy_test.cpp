// C on a directory row through a real terminal: the Safety question, the one
// question for the taken targets with its three answers, and the summary
// line on the detail row.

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

constexpr int kDetailRow = 22;

// Writes the file, then sets its modification time to whole seconds and leaves the access time
// alone through UTIME_OMIT. The stream is a temporary, closed at the end of its statement; were it
// still open, a later flush could put the present time over the one set here. A failed ASSERT
// leaves only this function, not the test that called it.
void Dated(const std::string& path, const std::string& contents, std::time_t seconds) {
  std::ofstream(path, std::ios::binary) << contents;
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(DirectoryCopy, CopyOnADirectoryRowShowsThePlanFirstAndSaysWhatItDid) {
  // One answer to the question with what it must leave behind: whether each of the two files
  // already on the right was replaced, and the text of the summary line.
  struct Case {
    char32_t answer;
    bool newerReplaced;
    bool olderReplaced;
    const char* summary;
  };
  // Three files stand on the left. "o" copies fresh and older-there and skips newer-there; "a"
  // copies all three; "s" copies fresh alone and skips two, one of which is the newer target.
  const Case cases[] = {
      {U'o', false, true, "copied 2 files, skipped 1 newer target, failed 0"},
      {U'a', true, true, "copied 3 files, skipped 0, failed 0"},
      {U's', false, false, "copied 1 file, skipped 2 (1 newer target), failed 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    // A new tree for each case, because the copy changes the right side that the next case starts
    // from.
    testing::TempTree tree;
    const std::string left = tree.Dir("left/site");
    const std::string right = tree.Dir("right/site");
    // The names tell the age of the right file against the left: older-there has the later time on
    // the left, newer-there on the right.
    Dated(left + "/older-there", "new source", 1700000000);
    Dated(left + "/newer-there", "old source", 1600000000);
    Dated(left + "/fresh", "only here", 1600000000);
    Dated(right + "/older-there", "old target", 1600000000);
    Dated(right + "/newer-there", "new target", 1700000000);

    // The parents are compared, so that "site" is a row of its own in both lists.
    PtyTerm term({.args = {"--no-mouse", tree.Path("left"), tree.Path("right")}});
    ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
        << term.Screen();
    ASSERT_TRUE(term.WaitIdle());
    // Rows: . .. site; Safety stays on.
    term.FunctionKey(5);
    term.Key(VTERM_KEY_DOWN);
    term.Key(VTERM_KEY_DOWN);
    ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 8, 39, kBar); })) << term.Screen();
    term.Char('C');
    // The preview: every step grouped by what it does, the newer target left out.
    ASSERT_TRUE(term.WaitShown([&] {
      return term.Screen().find("replace on the right (1 newer than its source)") !=
             std::string::npos;
    })) << term.Screen();
    // Before an answer the title counts only fresh, whose text "only here" is 9 bytes; the two
    // files with a target wait for the question.
    EXPECT_NE(term.Text(1).find("COPY 1 FILE, 9 B TO THE RIGHT"), std::string::npos)
        << term.Screen();
    EXPECT_NE(term.Screen().find("copy to the right"), std::string::npos);
    EXPECT_NE(term.Screen().find("site/newer-there"), std::string::npos);
    term.Char(c.answer);
    term.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(term.WaitShown([&] {
      return Cells(term, 1, kDetailRow, 80).find(c.summary) != std::string::npos;
    })) << term.Screen();

    // No target stood in its way, so it is copied whatever the answer.
    EXPECT_EQ(FileContents(right + "/fresh"), "only here");
    EXPECT_EQ(FileContents(right + "/older-there"), c.olderReplaced ? "new source" : "old target");
    EXPECT_EQ(FileContents(right + "/newer-there"), c.newerReplaced ? "old source" : "new target");
    // The line stays until the next key.
    term.Key(VTERM_KEY_UP);
    // Waiting for a text to be gone proves something only because the wait above saw it shown
    // first.
    ASSERT_TRUE(term.WaitShown([&] {
      return Cells(term, 1, kDetailRow, 80).find(c.summary) == std::string::npos;
    })) << term.Screen();
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
}

}  // namespace
}  // namespace sidewise::e2e
