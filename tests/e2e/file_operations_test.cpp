// Copy, move, rename and delete through a real terminal: with Safety on each
// question and its buttons as the terminal shows them, with Safety off none;
// the screen and the files on disk afterwards.

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

// The rows of the first page: ".", "..", then the files in name order.
constexpr int kPairRow = 8;      // a.txt on both sides
constexpr int kLeftOnlyRow = 9;  // b.txt on the left alone

// Sets a file's last write, to the nanosecond.
void SetTime(const std::string& path, const timespec& time) {
  const timespec times[2] = {time, time};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

timespec TimeOf(const std::string& path) {
  struct stat info{};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mtim;
}

// 2021-06-01 10:00:00 and 2020-06-01 10:00:00 UTC, with odd nanoseconds.
constexpr timespec kNewer{1622541600, 123456789};
constexpr timespec kOlder{1591005600, 987654321};

// Left a.txt is the newer of the pair, unless the test turns the dates round.
struct Files {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
  Files() {
    SetTime(tree.File("left/a.txt", "new contents of a"), kNewer);
    SetTime(tree.File("right/a.txt", "old a"), kOlder);
    tree.File("left/b.txt", "b alone");
    tree.File("left/d.txt", "to delete");
  }
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string Centred(const std::string& text) {
  const std::size_t gap = 48 - text.size();
  return std::string(gap / 2, ' ') + text + std::string(gap - gap / 2, ' ');
}

// The warning box with the question (and its title and detail) and YES (or
// NO) selected, as the colour scheme paints it.
void ExpectQuestion(const PtyTerm& term, const std::string& question,
                    const std::string& title = "WARNING", const std::string& detail = "",
                    bool yesSelected = true) {
  SCOPED_TRACE(question);
  EXPECT_EQ(Cells(term, 15, 20, 50), std::string(50, '#'));
  EXPECT_EQ(Cells(term, 15, 21, 50), "#" + Centred(title) + "#");
  EXPECT_EQ(Cells(term, 15, 22, 50), "#" + Centred(question) + "#");
  EXPECT_EQ(Cells(term, 15, 23, 50), "#" + Centred(detail) + "#");
  EXPECT_EQ(Cells(term, 15, 24, 50), "#" + Centred("PRESS ENTER KEY TO CONTINUE") + "#");
  EXPECT_EQ(term.CellChar(15, 20), U'┌');
  EXPECT_EQ(term.CellChar(64, 25), U'┘');
  EXPECT_TRUE(AttrRun(term, 16, 21, 2, 0x60)) << "the warning fill";
  EXPECT_EQ(term.CellAttr(16, 21), 0x60);
  EXPECT_EQ(term.CellAttr(36, 21), 0x07) << "the title";
  EXPECT_EQ(Cells(term, 32, 2, 5), "#####");
  EXPECT_EQ(Cells(term, 32, 3, 5), "#YES#");
  EXPECT_EQ(Cells(term, 43, 3, 4), "#NO#");
  EXPECT_EQ(term.CellChar(32, 2), U'┌');
  EXPECT_EQ(term.CellChar(46, 4), U'┘');
  EXPECT_TRUE(AttrRun(term, 33, 3, 3, yesSelected ? 0x74 : 0x07)) << "YES selected";
  EXPECT_TRUE(AttrRun(term, 44, 3, 2, yesSelected ? 0x07 : 0x74)) << "NO selected";
}

void WaitForQuestion(PtyTerm& term, const std::string& question) {
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 15, 22, 50).find(question) != std::string::npos; }))
      << term.Screen();
}

// Answers YES to a question that must be on screen now.
void AnswerYes(PtyTerm& term, const std::string& question, const std::string& detail = "") {
  WaitForQuestion(term, question);
  ExpectQuestion(term, question, "WARNING", detail);
  term.Key(VTERM_KEY_ENTER);
}

void MoveBarTo(PtyTerm& term, int row) {
  term.FunctionKey(5);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, 6, 39, 0x79); })) << term.Screen();
  for (int r = 6; r < row; ++r) term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return AttrRun(term, 1, row, 39, 0x79); })) << term.Screen();
}

// The rest of the page once the operations ran: the pair row a.txt with
// equal halves, b.txt moved to the right, and the renamed and deleted files.
void ExpectAfterwards(PtyTerm& term, const Files& files) {
  EXPECT_EQ(Read(files.right + "/a.txt"), "new contents of a");
  EXPECT_EQ(Read(files.right + "/b.txt"), "b alone");
  EXPECT_FALSE(Exists(files.left + "/b.txt"));
  EXPECT_EQ(Read(files.left + "/z.txt"), "new contents of a");
  EXPECT_FALSE(Exists(files.left + "/a.txt"));
  EXPECT_FALSE(Exists(files.left + "/d.txt"));
  for (const auto& item : std::filesystem::directory_iterator(files.right)) {
    EXPECT_EQ(item.path().filename().string().rfind(".sidewise", 0), std::string::npos);
  }
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST(FileOperations, WithSafetyOnEachCommandAsksFirst) {
  Files files;
  PtyTerm term({.args = {files.left, files.right}, .env = {{"TZ", "UTC"}}});
  ASSERT_TRUE(term.WaitIdle()) << term.Screen();
  MoveBarTo(term, kPairRow);

  // Onto a taken name the copy-over box is the one question.
  term.Char('C');
  AnswerYes(term, "COPY OVER FILE ?", "FROM 06/01/21 10:00 17  TO 06/01/20 10:00 5");
  ASSERT_TRUE(term.WaitShown([&] { return Read(files.right + "/a.txt") == "new contents of a"; }));
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_EQ(Cells(term, 1, kPairRow, 39).substr(13), Cells(term, 42, kPairRow, 39).substr(13));
  EXPECT_EQ(Cells(term, 1, 20, 80).find("WARNING"), std::string::npos) << "the box is gone";

  term.Key(VTERM_KEY_DOWN);
  term.Char('M');
  AnswerYes(term, "MOVE FILE?");
  ASSERT_TRUE(term.WaitShown([&] { return !Exists(files.left + "/b.txt"); }));
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_EQ(Cells(term, 1, kLeftOnlyRow, 39), std::string(39, ' '));
  EXPECT_EQ(Cells(term, 42, kLeftOnlyRow, 5), "b.txt");

  term.Key(VTERM_KEY_UP);
  term.Char('R');
  AnswerYes(term, "RENAME FILE?");
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 25, 9, 30).find("RENAME FILE") != std::string::npos; }))
      << term.Screen();
  EXPECT_EQ(Cells(term, 27, 11, 26), "CURRENT NAME: a.txt       ");
  EXPECT_EQ(Cells(term, 27, 13, 9), "NEW NAME:");
  term.Type("z.txt");
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitShown([&] { return Exists(files.left + "/z.txt"); })) << term.Screen();

  ASSERT_TRUE(term.WaitIdle());
  EXPECT_EQ(Cells(term, 1, kPairRow, 39), std::string(39, ' ')) << term.Screen();
  EXPECT_EQ(Cells(term, 1, 11, 5), "z.txt") << term.Screen();
  EXPECT_TRUE(AttrRun(term, 1, 11, 39, kBar)) << "the bar follows the entry\n" << term.Screen();

  term.Key(VTERM_KEY_UP);
  term.Char('D');  // d.txt
  AnswerYes(term, "DELETE FILE?");
  ASSERT_TRUE(term.WaitShown([&] { return !Exists(files.left + "/d.txt"); }));
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_EQ(Cells(term, 1, 10, 5), "z.txt") << "the row closed\n" << term.Screen();
  ExpectAfterwards(term, files);
}

TEST(FileOperations, WithSafetyOffNothingIsAsked) {
  Files files;
  PtyTerm term({.args = {files.left, files.right}});
  ASSERT_TRUE(term.WaitIdle()) << term.Screen();
  MoveBarTo(term, kPairRow);
  term.Char('S');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 36, 25, 10) == "Safety OFF"; }));

  term.Char('C');
  ASSERT_TRUE(term.WaitShown([&] { return Read(files.right + "/a.txt") == "new contents of a"; }));
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_TRUE(AttrRun(term, 1, kPairRow, 39, kBar)) << "the bar stays on the source\n"
                                                   << term.Screen();
  term.Key(VTERM_KEY_DOWN);
  term.Char('M');
  ASSERT_TRUE(term.WaitShown([&] { return !Exists(files.left + "/b.txt"); }));
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_TRUE(AttrRun(term, 1, kLeftOnlyRow, 39, kBar)) << "the bar stays on the blank half\n"
                                                       << term.Screen();
  term.Key(VTERM_KEY_DOWN);
  term.Char('D');  // d.txt
  ASSERT_TRUE(term.WaitShown([&] { return !Exists(files.left + "/d.txt"); }));
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_EQ(Cells(term, 1, 20, 80).find("WARNING"), std::string::npos);
  term.Key(VTERM_KEY_UP);
  term.Key(VTERM_KEY_UP);
  term.Char('R');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 25, 9, 30).find("RENAME FILE") != std::string::npos; }))
      << term.Screen();
  term.Type("z.txt");
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitShown([&] { return Exists(files.left + "/z.txt"); })) << term.Screen();
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_EQ(Cells(term, 1, kPairRow, 39), std::string(39, ' ')) << "a.txt left its row\n"
                                                                 << term.Screen();
  // The bar went with the entry: the next C copies it.
  ASSERT_TRUE(AttrRun(term, 1, 10, 39, kBar)) << term.Screen();
  term.Char('C');
  ASSERT_TRUE(term.WaitShown([&] { return Read(files.right + "/z.txt") == "new contents of a"; }))
      << term.Screen();
  ASSERT_TRUE(term.WaitIdle());
  EXPECT_EQ(Cells(term, 1, 20, 80).find("ERROR"), std::string::npos) << term.Screen();
  ExpectAfterwards(term, files);
}

// Over a target newer than its source, NO is selected at first: two quick
// Enters (the command's question, then the copy-over one) leave the target as
// it was, to the byte and to the nanosecond, for a copy and for a move.
TEST(FileOperations, EnterAtTheOneQuestionOverANewerTargetLeavesItAsItWas) {
  Files files;
  const std::string source = files.left + "/a.txt";
  const std::string target = files.right + "/a.txt";
  SetTime(source, kOlder);
  SetTime(target, kNewer);
  PtyTerm term({.args = {files.left, files.right}, .env = {{"TZ", "UTC"}}});
  ASSERT_TRUE(term.WaitIdle()) << term.Screen();
  MoveBarTo(term, kPairRow);
  const auto expectUntouched = [&] {
    EXPECT_EQ(Read(target), "old a");
    EXPECT_EQ(TimeOf(target).tv_sec, kNewer.tv_sec);
    EXPECT_EQ(TimeOf(target).tv_nsec, kNewer.tv_nsec);
    EXPECT_EQ(Read(source), "new contents of a") << "the source stays";
    EXPECT_EQ(TimeOf(source).tv_nsec, kOlder.tv_nsec);
    EXPECT_EQ(Cells(term, 1, 20, 80).find("WARNING"), std::string::npos) << term.Screen();
  };

  // C and Enter at once, as a quick hand types them: the one question is the
  // copy-over box, NO first over a newer target.
  term.Char('C');
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitIdle()) << term.Screen();
  expectUntouched();

  // M, one step at a time: the box says what it asks.
  term.Char('M');
  WaitForQuestion(term, "COPY OVER FILE ?");
  ExpectQuestion(term, "COPY OVER FILE ?", "WARNING: TARGET IS NEWER",
                 "FROM 06/01/20 10:00 17  TO 06/01/21 10:00 5", false);
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitShown(
      [&] { return Cells(term, 1, 21, 80).find("WARNING") == std::string::npos; }))
      << term.Screen();
  expectUntouched();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
